#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "check/report/WholeFile.h"
#include "core/model/CaseResult.h"

namespace fpw {

// The CSV report: the header
//   case,port,a,op,b,c,expected,got,verdict,ulps,tries,answer,rounding,expected_flags,got_flags,
//   source
// and one row per case, gathered as cases end and written whole, a batch of rows at a time
// (Flush), so that a fast run is not one write a case:
//   7,/dev/ttyUSB0,3F800000,+,40000000,,40400000,40400001,fail,1,1,"40400001",near_even,,,""
//   8,/dev/ttyUSB0,3F800000,lt,40000000,,1,1,pass,,1,"1",near_even,,,""
// The op column holds the operation's symbol or name; an operand the operation does not
// take is empty, and a comparison's results are one digit.
// The file starts with its header, so that a CSV reader needs no options to find the
// columns (pandas still needs to be told to keep every cell as text); what replays the run
// is in its manifest beside it (RunManifest.h). The answer and the source
// (the report or vector file a case came from) are always quoted, so that a row ends in a
// quote and a row cut short by a crash can be told from a whole one. A failed zero of the
// wrong sign, at distance 0, has "sign" in its ulps cell.
class CsvReport {
 public:
  CsvReport() = default;
  CsvReport(const CsvReport&) = delete;
  CsvReport& operator=(const CsvReport&) = delete;
  ~CsvReport();

  // Opens `path` ("-" for standard output) and writes the header, compressed when the
  // path ends in .gz (ReportFile.h). On failure `error` holds the reason.
  bool Open(const std::string& path, std::string& error);
  // The same for a report written whole or not at all, as a merged report is: its rows go
  // to a temporary file beside `path`, renamed over it by a Close that has written them all.
  bool OpenWhole(const std::string& path, std::string& error);
  // Opens the report of an interrupted run to add rows to it, after dropping what a
  // crash left of a last row. A gzip report is written afresh through a temporary file
  // first, and so is another file afterwards: a lock on it must be taken again.
  bool OpenToAppend(const std::string& path, std::string& error);
  // Adds a row, written at the next Flush or once kMaxUnwritten bytes wait. False when a
  // write has failed; `error()` then says why.
  bool Write(const CaseResult& result);
  // The same for a row CsvRow made, with its line end.
  bool WriteRow(std::string_view row);
  // Writes the rows that wait, whole; false when a write has failed.
  bool Flush();
  // False when a write has failed since the report was opened.
  bool Close(std::string& error);
  const std::string& error() const { return error_; }
  bool failed() const { return failed_; }

 private:
  static constexpr std::size_t kMaxUnwritten = 64 * 1024;

  bool WriteOut(std::string_view bytes);
  bool WriteHeader(std::string& error);
  // OpenToAppend for a gzip report (ReportFile.h), which is written afresh first.
  bool OpenGzipToAppend(const std::string& path, std::string& error);

  std::FILE* file_ = nullptr;
  std::optional<FileReplacement> whole_;  // under file_, from OpenWhole
  std::string unwritten_;                 // whole rows, each with its line end
  bool owned_ = false;
  bool failed_ = false;
  std::string error_;
};

// The longest port name a run takes: every row holds its port, and a row must stay one
// that the report's readers take (kMaxFileLineBytes) whatever the unit answers.
inline constexpr std::size_t kMaxPortBytes = 4096;

// The header line of the report, without its line end.
inline constexpr std::string_view kReportHeader =
    "case,port,a,op,b,c,expected,got,verdict,ulps,tries,answer,rounding,expected_flags,got_flags,"
    "source";

// The text of a row's ulps cell, for a row with a distance: the signed distance, or
// "sign" for a zero of the wrong sign.
std::string UlpsCell(const CaseResult& result);

// One row of the report, without its line end.
std::string CsvRow(const CaseResult& result);

}  // namespace fpw
