#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "check/cases/VectorFile.h"
#include "check/report/ReportReader.h"
#include "core/model/VerdictTable.h"
#include "text/TextLines.h"

namespace fpw {

// The cases of a run's CSV report (IsReport), one row at a time, so that a report serves
// as a vector file: each row gives its case, its number and the expected result the run
// had for it, and `only` = {kFail} runs again the failures. Empty `only`: every row. The
// first bad line stops it; a last row cut short is left out (cut_line()).
class ReportCases {
 public:
  ReportCases(LineReader& lines, std::vector<Verdict> only)
      : rows_(lines), only_(std::move(only)) {}

  bool Next(VectorCase& vector);
  const std::optional<ReadError>& error() const { return rows_.error(); }
  const std::optional<std::uint64_t>& cut_line() const { return rows_.cut_line(); }

 private:
  ReportRows rows_;
  std::vector<Verdict> only_;
};

// Every case of a report in memory, for small files and tests.
VectorReadResult ReadReportCases(std::string_view text, const std::vector<Verdict>& only);

}  // namespace fpw
