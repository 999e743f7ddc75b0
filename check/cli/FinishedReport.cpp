/*
 * Streams a finished report to two callbacks, one row at a time, so the caller decides what to
 * keep.
 */
#include "check/cli/FinishedReport.h"

#include "check/report/ReportFile.h"
#include "check/report/ReportReader.h"

namespace fpw {

bool ReadFinishedReport(const std::string& path, std::FILE* err,
                        const std::function<bool(const ReportStart&)>& start,
                        const std::function<void(const CaseResult&)>& row) {
  std::string error;
  std::optional<LineReader> lines = OpenTextLines(path, error);
  if (!lines) {
    std::fprintf(err, "fpu-check: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  ReportRows rows(*lines);
  CaseResult result;
  // This also fetches the first row, which is held back until start has accepted the report.
  bool more = rows.Next(result);  // reads the header, and the comment lines before it
  // A bad header or first row is the report's trouble, whatever it names.
  if (!rows.error() && !start({rows.comments(), ModelOfReportFile(path, rows.comments())})) {
    return false;
  }
  // The same CaseResult is refilled for each row, so a callback must copy whatever it keeps.
  for (; more; more = rows.Next(result)) row(result);
  // Rows before the bad one have already been delivered; on false the caller should drop what it
  // gathered.
  if (rows.error()) {
    std::fprintf(err, "fpu-check: %s:%llu: %s\n", path.c_str(),
                 static_cast<unsigned long long>(rows.error()->line),
                 rows.error()->message.c_str());
    return false;
  }
  if (rows.cut_line()) {
    std::fprintf(err, "fpu-check: %s:%llu: the last row is cut short and is left out\n",
                 path.c_str(), static_cast<unsigned long long>(*rows.cut_line()));
  }
  return true;
}

}  // namespace fpw
