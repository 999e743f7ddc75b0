/*
 * Turns the rows of a report into vector cases, skipping verdicts that were not asked for;
 * ReadReportCases drains that reader into one list.
 */
#include "check/run/ReportCases.h"

#include <algorithm>

namespace fpw {

bool ReportCases::Next(VectorCase& vector) {
  CaseResult result;
  while (rows_.Next(result)) {
    if (!only_.empty() && std::find(only_.begin(), only_.end(), result.verdict) == only_.end()) {
      continue;
    }
    vector = {rows_.line(), result.number, result.test_case, result.expected,
              result.expected_flags};
    return true;
  }
  return false;
}

VectorReadResult ReadReportCases(std::string_view text, const std::vector<Verdict>& only) {
  LineReader lines(text);
  ReportCases cases(lines, only);
  VectorReadResult read;
  VectorCase vector;
  while (cases.Next(vector)) read.cases.push_back(vector);
  read.error = cases.error();
  // The rows before a bad line were already collected, so they are dropped: an error comes with no
  // cases.
  if (read.error) read.cases.clear();
  return read;
}

}  // namespace fpw
