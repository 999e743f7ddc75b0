#include "check/cli/ExplainCommand.h"

#include <string>

#include "check/cli/ExitStatus.h"
#include "check/cli/TextFile.h"
#include "check/report/ReportReader.h"
#include "check/report/RunExplanation.h"

namespace fpw {

int RunExplain(const ExplainOptions& options, std::FILE* out, std::FILE* err) {
  std::string error;
  const std::optional<std::string> text = ReadTextFile(options.report, error);
  if (!text) {
    std::fprintf(err, "fpu-check: %s: %s\n", options.report.c_str(), error.c_str());
    return kExitTrouble;
  }
  const ReportReadResult read = ReadReport(*text);
  if (read.error) {
    std::fprintf(err, "fpu-check: %s:%llu: %s\n", options.report.c_str(),
                 static_cast<unsigned long long>(read.error->line), read.error->message.c_str());
    return kExitTrouble;
  }
  const std::optional<ReportModel> model = ModelOfReport(read.report.comments);
  if (!model) {
    std::fprintf(err, "fpu-check: %s: no comment line names the model and the rounding\n",
                 options.report.c_str());
    return kExitTrouble;
  }
  RunExplanation explanation(model->reading, model->rounding);
  for (const CaseResult& result : read.report.results) explanation.Add(result);
  const std::vector<FailureStatement> statements = explanation.Ranked(kExplainStatements);
  if (options.json) {
    std::fputs(StatementsJson(explanation.failures(), statements).c_str(), out);
    return kExitPassed;
  }
  std::fprintf(out, "%llu wrong answers in %llu rows\n",
               static_cast<unsigned long long>(explanation.failures()),
               static_cast<unsigned long long>(read.report.results.size()));
  std::fputs(StatementLines(statements, model->reading, model->rounding).c_str(), out);
  if (explanation.SuggestsIeee()) std::fprintf(out, "%s\n", std::string(IeeeHint()).c_str());
  return kExitPassed;
}

}  // namespace fpw
