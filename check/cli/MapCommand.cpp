#include "check/cli/MapCommand.h"

#include <string>

#include "check/cli/ExitStatus.h"
#include "check/report/FailureMapPage.h"
#include "check/report/MapTally.h"
#include "check/report/ReportFile.h"
#include "check/report/ReportReader.h"
#include "check/report/RunExplanation.h"
#include "check/report/RunManifest.h"
#include "check/report/RunTally.h"
#include "check/report/WholeFile.h"

namespace fpw {
namespace {

// What the map says of the run: its replay line from the manifest, when there is one, or
// the comment lines an older report began with.
std::vector<std::string> RunLinesOf(const std::string& report,
                                    const std::vector<std::string>& comments) {
  std::vector<std::string> lines = comments;
  std::string ignored;
  if (const std::optional<RunManifest> manifest = ReadManifest(ManifestPath(report), ignored)) {
    const RunManifest::Identity& identity = manifest->identity;
    std::string line = "seed=" + std::to_string(identity.seed) + " model=" + identity.reading +
                       " rounding=" + identity.rounding + " ulps=" + std::to_string(identity.ulps);
    line += identity.vectors.empty() ? " generator=" + identity.generator
                                     : " vectors=" + identity.vectors;
    lines.push_back(line);
  }
  lines.push_back("report " + report);
  return lines;
}

}  // namespace

int RunMap(const MapOptions& options, std::FILE* err) {
  std::string error;
  std::optional<LineReader> lines = OpenTextLines(options.report, error);
  if (!lines) {
    std::fprintf(err, "fpu-check: %s: %s\n", options.report.c_str(), error.c_str());
    return kExitTrouble;
  }
  ReportRows rows(*lines);
  CaseResult result;
  bool more = rows.Next(result);  // reads the header, and the comment lines before it
  // A report from elsewhere may name no model: the defaults of a run then.
  const ReportModel model =
      ModelOfReportFile(options.report, rows.comments()).value_or(ReportModel{});
  RunTally counts;
  MapTally tally;
  RunExplanation explanation(model.reading, model.rounding);
  for (; more; more = rows.Next(result)) {
    counts.Add(result);
    tally.Add(result);
    explanation.Add(result);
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
  if (!ReplaceFile(
          options.html,
          FailureMapPage(RunLinesOf(options.report, rows.comments()), counts, tally, explanation),
          error)) {
    std::fprintf(err, "fpu-check: cannot write %s: %s\n", options.html.c_str(), error.c_str());
    return kExitTrouble;
  }
  return kExitPassed;
}

}  // namespace fpw
