#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "core/CaseResult.h"

namespace fpw {

// The CSV report: lines starting with '#' that say how to replay the run, the header
//   case,port,a,op,b,expected,got,verdict,ulps,tries,answer
// and one row per case, written and flushed as the case ends:
//   7,/dev/ttyUSB0,3F800000,+,40000000,40400000,40400001,fail,1,1,"40400001"
// A failed zero of the wrong sign, at distance 0, has "sign" in its ulps cell.
class CsvReport {
 public:
  CsvReport() = default;
  CsvReport(const CsvReport&) = delete;
  CsvReport& operator=(const CsvReport&) = delete;
  ~CsvReport();

  // Opens `path` ("-" for standard output) and writes the comment and the header.
  // On failure `error` holds the reason.
  bool Open(const std::string& path, const std::string& comment, std::string& error);
  // False when the row could not be written; `error()` then says why.
  bool Write(const CaseResult& result);
  // False when a write has failed since the report was opened.
  bool Close(std::string& error);
  const std::string& error() const { return error_; }

 private:
  std::FILE* file_ = nullptr;
  bool owned_ = false;
  bool failed_ = false;
  std::string error_;
};

// The header line of the report, without its line end.
inline constexpr std::string_view kReportHeader =
    "case,port,a,op,b,expected,got,verdict,ulps,tries,answer,rounding,expected_flags,got_flags";

// The text of a row's ulps cell, for a row with a distance: the signed distance, or
// "sign" for a zero of the wrong sign.
std::string UlpsCell(const CaseResult& result);

// One row of the report, without its line end.
std::string CsvRow(const CaseResult& result);

}  // namespace fpw
