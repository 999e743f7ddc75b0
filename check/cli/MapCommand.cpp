#include "check/cli/MapCommand.h"

#include <string>

#include "check/cli/CheckRun.h"
#include "check/cli/TextFile.h"
#include "check/report/FailureMapPage.h"
#include "check/report/MapTally.h"
#include "check/report/ReportReader.h"
#include "check/report/RunTally.h"

namespace fpw {

int RunMap(const MapOptions& options, std::FILE* err) {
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
  RunTally counts;
  MapTally tally;
  for (const CaseResult& result : read.report.results) {
    counts.Add(result);
    tally.Add(result);
  }
  std::vector<std::string> run_lines = read.report.comments;
  run_lines.push_back("report " + options.report);
  if (!WriteTextFile(options.html, FailureMapPage(run_lines, counts, tally), error)) {
    std::fprintf(err, "fpu-check: cannot write %s: %s\n", options.html.c_str(), error.c_str());
    return kExitTrouble;
  }
  return kExitPassed;
}

}  // namespace fpw
