#include "check/cli/ExplainCommand.h"

#include <string>

#include "check/cli/ExitStatus.h"
#include "check/report/ReportFile.h"
#include "check/report/ReportReader.h"
#include "check/report/RunExplanation.h"

namespace fpw {

int RunExplain(const ExplainOptions& options, std::FILE* out, std::FILE* err) {
  std::string error;
  std::optional<LineReader> lines = OpenTextLines(options.report, error);
  if (!lines) {
    std::fprintf(err, "fpu-check: %s: %s\n", options.report.c_str(), error.c_str());
    return kExitTrouble;
  }
  ReportRows rows(*lines);
  CaseResult result;
  bool more = rows.Next(result);  // reads the header, and the comment lines before it
  const std::optional<ReportModel> model = ModelOfReportFile(options.report, rows.comments());
  if (!model && !rows.error()) {
    std::fprintf(err, "fpu-check: %s: no manifest and no comment line names the model and the "
                      "rounding\n", options.report.c_str());
    return kExitTrouble;
  }
  RunExplanation explanation(model.value_or(ReportModel{}).reading,
                             model.value_or(ReportModel{}).rounding);
  std::uint64_t row_count = 0;
  for (; more; more = rows.Next(result)) {
    explanation.Add(result);
    ++row_count;
  }
  if (rows.error()) {
    std::fprintf(err, "fpu-check: %s:%llu: %s\n", options.report.c_str(),
                 static_cast<unsigned long long>(rows.error()->line),
                 rows.error()->message.c_str());
    return kExitTrouble;
  }
  if (rows.cut_line()) {
    std::fprintf(err, "fpu-check: %s:%llu: the last row is cut short and is left out\n",
                 options.report.c_str(), static_cast<unsigned long long>(*rows.cut_line()));
  }
  const std::vector<FailureStatement> statements = explanation.Ranked(kExplainStatements);
  if (options.json) {
    std::fputs(
        StatementsJson(explanation.failures(), statements, model->reading, model->rounding,
                       model->platform)
            .c_str(),
        out);
    return kExitPassed;
  }
  std::fprintf(out, "%llu wrong answers in %llu rows\n",
               static_cast<unsigned long long>(explanation.failures()),
               static_cast<unsigned long long>(row_count));
  std::fputs(StatementLines(statements, model->reading, model->rounding, model->platform).c_str(),
             out);
  if (explanation.SuggestsIeee()) std::fprintf(out, "%s\n", std::string(IeeeHint()).c_str());
  return kExitPassed;
}

}  // namespace fpw
