#include "check/cli/MapCommand.h"

#include <string>

#include "check/cli/FinishedReport.h"
#include "check/report/FailureMapPage.h"
#include "check/report/MapTally.h"
#include "check/report/ReplayLine.h"
#include "check/report/RunExplanation.h"
#include "check/report/RunManifest.h"
#include "check/report/RunTally.h"
#include "check/report/WholeFile.h"
#include "check/run/ExitStatus.h"

namespace fpw {
namespace {

// What the map says of the run: the comment lines an older report began with, its
// replay line from the manifest, when there is one, and the report's path.
std::vector<std::string> RunLinesOf(const std::string& report,
                                    const std::vector<std::string>& comments) {
  std::vector<std::string> lines = comments;
  std::string ignored;
  if (const std::optional<RunManifest> manifest = ReadManifest(ManifestPath(report), ignored)) {
    lines.push_back(ReplayLine(*manifest));
  }
  lines.push_back("report " + report);
  return lines;
}

}  // namespace

int RunMap(const MapOptions& options, std::FILE* err) {
  RunTally counts;
  MapTally tally;
  std::optional<RunExplanation> explanation;
  std::vector<std::string> run_lines;
  const auto start = [&](const ReportStart& report) {
    // A report from elsewhere may name no model: the defaults of a run then.
    const ReportModel model = report.model.value_or(ReportModel{});
    explanation.emplace(model.reading, model.rounding);
    run_lines = RunLinesOf(options.report, report.comments);
    return true;
  };
  const auto row = [&](const CaseResult& result) {
    counts.Add(result);
    tally.Add(result);
    explanation->Add(result);
  };
  if (!ReadFinishedReport(options.report, err, start, row)) return kExitTrouble;
  std::string error;
  if (!ReplaceFile(options.html, FailureMapPage(run_lines, counts, tally, *explanation), error)) {
    std::fprintf(err, "fpu-check: cannot write %s: %s\n", options.html.c_str(), error.c_str());
    return kExitTrouble;
  }
  return kExitPassed;
}

}  // namespace fpw
