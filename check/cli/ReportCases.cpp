/*
 * Turns the rows of a finished run's report back into cases to run, keeping those with a wanted
 * verdict.
 */
#include "check/cli/ReportCases.h"

#include <algorithm>

#include "check/report/ReportReader.h"

namespace fpw {

VectorReadResult ReadReportCases(std::string_view text, const std::vector<Verdict>& only) {
  ReportReadResult read = ReadReport(text);
  VectorReadResult vectors;
  if (read.error) {
    vectors.error = std::move(read.error);
    return vectors;
  }
  const std::vector<CaseResult>& results = read.report.results;
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (!only.empty() && std::find(only.begin(), only.end(), results[i].verdict) == only.end()) {
      continue;
    }
    // `lines` runs parallel to `results`, so each case keeps the line its row had.
    vectors.cases.push_back({read.report.lines[i], results[i].test_case, results[i].expected});
  }
  return vectors;
}

}  // namespace fpw
