/*
 * Decides whether an interrupted run can be continued from its report, and replays the rows it
 * already has. The manifest is compared first, then the header, and the rows come last, so a run
 * with other options is turned down before the caller sees a row. Each failure fills `error` and
 * returns nothing.
 */
#include "check/run/ResumedReport.h"

#include "check/report/CsvReport.h"
#include "check/report/ReportFile.h"
#include "check/report/ReportReader.h"
#include "check/run/CaseRowCheck.h"
#include "text/TextLines.h"

namespace fpw {
namespace {

// Whether the report's header is the one this version writes, so that the rows a resumed
// run appends stand under their own columns.
bool HasTodaysHeader(LineReader& lines) {
  std::string_view line;
  while (lines.Next(line)) {
    // Only the first line that is neither blank nor a comment is compared, and it must match the
    // header exactly; a file without such a line fails.
    if (!IsBlankOrComment(line)) return line == kReportHeader;
  }
  return false;
}

}  // namespace

std::optional<std::uint64_t> ResumedSeed(const std::string& report) {
  std::string ignored;
  const std::optional<RunManifest> manifest = ReadManifest(ManifestPath(report), ignored);
  if (!manifest) return std::nullopt;
  return manifest->identity.seed;
}

std::optional<ResumedReport> ReadResumedReport(const std::string& report,
                                               const RunManifest::Identity& identity,
                                               const RunManifest::Dialect& dialect,
                                               std::uint64_t shard_index, std::uint64_t shard_count,
                                               const std::function<void(const CaseResult&)>& row,
                                               std::string& error) {
  // Step 1: the manifest against the options.
  const std::string manifest_path = ManifestPath(report);
  std::optional<RunManifest> manifest = ReadManifest(manifest_path, error);
  if (!manifest) {
    error = "--resume " + report + ": " + manifest_path + ": " + error;
    return std::nullopt;
  }
  // Differences are gathered from identity, dialect and shard before any is reported, so that one
  // message names them all.
  std::vector<std::string> differences =
      IdentityDifferences(manifest->identity, "the report", identity, "given");
  for (std::string& difference :
       DialectDifferences(manifest->dialect, "the report", dialect, "given")) {
    differences.push_back(std::move(difference));
  }
  if (manifest->shard_index != shard_index || manifest->shard_count != shard_count) {
    differences.push_back("--shard: " + std::to_string(manifest->shard_index) + "/" +
                          std::to_string(manifest->shard_count) + " in the report, " +
                          std::to_string(shard_index) + "/" + std::to_string(shard_count) +
                          " given");
  }
  if (!differences.empty()) {
    error = "--resume " + report + ": ";
    for (std::size_t i = 0; i < differences.size(); ++i) {
      error += (i == 0 ? "" : "; ") + differences[i];
    }
    return std::nullopt;
  }

  // Step 2: the rows the run has, under today's columns.
  std::optional<LineReader> probe = OpenTextLines(report, error);
  std::optional<LineReader> lines;
  // The report is opened twice because looking for the header uses up lines of `probe`; the rows
  // are read from the start through `lines`.
  if (probe) lines = OpenTextLines(report, error);
  if (!lines) {
    error = "--resume " + report + ": " + error;
    return std::nullopt;
  }
  if (!HasTodaysHeader(*probe)) {
    error = "--resume " + report +
            ": its columns are not those this version writes (a report of an older version "
            "lacks the column c); run it again, or take its cases with --vectors";
    return std::nullopt;
  }
  ReportRows rows(*lines);
  // The check gets a fresh source of the manifest's cases, or null when the cases came from a
  // vector file.
  CaseRowCheck check(GeneratedCasesOf(manifest->identity));
  CaseResult result;
  while (rows.Next(result)) {
    if (const std::optional<std::string> bad = check.Check(result)) {
      error = "--resume " + report + ": " + report + ":" + std::to_string(rows.line()) + ": " +
              *bad + "; a report holds the rows of one run, once each";
      return std::nullopt;
    }
    // Rows are handed on as they are read, so a bad row further down returns nothing after earlier
    // ones have reached `row`.
    row(result);
  }
  if (rows.error()) {
    error = report + ":" + std::to_string(rows.error()->line) + ": " + rows.error()->message;
    return std::nullopt;
  }
  ResumedReport resumed{std::move(*manifest), {}};
  // A cut last row is no error: it yields a warning, and its case was not given to `row`.
  if (rows.cut_line()) {
    resumed.warning = report + ":" + std::to_string(*rows.cut_line()) +
                      ": the last row is cut short; its case runs again";
  }
  return resumed;
}

}  // namespace fpw
