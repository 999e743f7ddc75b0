#include "check/cli/MapCommand.h"

#include <string>

#include "check/cli/CheckRun.h"
#include "check/cli/TextFile.h"
#include "check/report/FailureMapPage.h"
#include "check/report/MapTally.h"
#include "check/report/ReportReader.h"
#include "check/report/RunManifest.h"

namespace fpw {
namespace {

// What the map says of the run: its replay line from the manifest, when there is one.
std::vector<std::string> RunLinesOf(const std::string& report) {
  std::vector<std::string> lines;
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
  std::optional<LineReader> lines = LineReader::Open(options.report, error);
  if (!lines) {
    std::fprintf(err, "fpu-check: %s: %s\n", options.report.c_str(), error.c_str());
    return kExitTrouble;
  }
  MapTally tally;
  ReportRows rows(*lines);
  CaseResult result;
  while (rows.Next(result)) tally.Add(result);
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
  if (!WriteTextFile(options.html, FailureMapPage(RunLinesOf(options.report), tally), error)) {
    std::fprintf(err, "fpu-check: cannot write %s: %s\n", options.html.c_str(), error.c_str());
    return kExitTrouble;
  }
  return kExitPassed;
}

}  // namespace fpw
