/*
 * Feeds the rows of a finished report into an explanation, then prints its top statements as text
 * or JSON. The start callback builds the explanation from the report's model, the row callback
 * fills it, and ranking waits until the whole report has been read.
 */
#include "check/cli/ExplainCommand.h"

#include <string>

#include "check/cli/FinishedReport.h"
#include "check/report/RunExplanation.h"
#include "check/run/ExitStatus.h"

namespace fpw {

int RunExplain(const ExplainOptions& options, std::FILE* out, std::FILE* err) {
  ReportModel model;
  std::optional<RunExplanation> explanation;
  std::uint64_t row_count = 0;
  const auto start = [&](const ReportStart& report) {
    if (!report.model) {
      std::fprintf(err,
                   "fpu-check: %s: no manifest and no comment line names the model and the "
                   "rounding\n",
                   options.report.c_str());
      return false;
    }
    model = *report.model;
    explanation.emplace(model.reading, model.rounding);
    return true;
  };
  const auto row = [&](const CaseResult& result) {
    // Relies on start having returned true, since the optional is empty until then.
    explanation->Add(result);
    ++row_count;
  };
  // False covers both a refusal by start and a failed read, so nothing below may use the
  // explanation, which can be empty or partial.
  if (!ReadFinishedReport(options.report, err, start, row)) return kExitTrouble;
  const std::vector<FailureStatement> statements = explanation->Ranked(kExplainStatements);
  if (options.json) {
    std::fputs(StatementsJson(explanation->failures(), statements, model.reading, model.rounding,
                              model.platform)
                   .c_str(),
               out);
    return kExitPassed;
  }
  std::fprintf(out, "%llu wrong answers in %llu rows\n",
               static_cast<unsigned long long>(explanation->failures()),
               static_cast<unsigned long long>(row_count));
  std::fputs(StatementLines(statements, model.reading, model.rounding, model.platform).c_str(),
             out);
  if (explanation->SuggestsIeee()) std::fprintf(out, "%s\n", std::string(IeeeHint()).c_str());
  return kExitPassed;
}

}  // namespace fpw
