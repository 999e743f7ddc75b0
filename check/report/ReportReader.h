#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/report/CsvReport.h"
#include "core/CaseResult.h"
#include "core/ReadError.h"
#include "core/Verdict.h"

namespace fpw {

// A finished run read back from its CSV report.
struct RunReport {
  std::vector<std::string> comments;  // the '#' lines before the header, without the '#'
  std::vector<CaseResult> results;
  std::vector<std::uint64_t> lines;  // the file line of each result
};

struct ReportReadResult {
  RunReport report;
  std::optional<ReadError> error;
};

// Whether `text` is a report: its first line that is neither empty nor a comment is the
// header.
bool IsReport(std::string_view text);

// Reads a whole report; the first bad line stops it.
//   "case,port,...\n1,/dev/ttyUSB0,3F800000,+,40000000,40400000,40400000,pass,0,\"40400000\""
//     -> one result, case 1, verdict pass, ulps 0, answer "40400000"
ReportReadResult ReadReport(std::string_view text);

}  // namespace fpw
