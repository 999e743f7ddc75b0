#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "check/ReadError.h"
#include "check/ReportReader.h"
#include "check/TextLines.h"
#include "core/TestCase.h"
#include "core/Verdict.h"

namespace fpw {

// One case of a vector file, with the expected result its line carries, if any.
struct VectorCase {
  std::uint64_t line = 0;    // from 1
  std::uint64_t number = 0;  // of a report's row, its case number; 0 for other files
  TestCase test_case;
  std::optional<std::uint32_t> expected;
};

struct VectorReadOptions {
  std::optional<char> op;     // the operator of lines that carry none
  std::vector<Verdict> only;  // of a report, the rows with one of these verdicts; empty: all
};

struct VectorReadResult {
  std::vector<VectorCase> cases;
  std::optional<ReadError> error;
};

// The cases of a vector file, one at a time; the first bad line stops it. Empty lines and
// '#' comments are skipped. A line is one of
//   3F800000+40000000              a case line
//   3F800000+40000000 40400000     a case line and its expected result
//   3F800000 40000000              two operands, the operator from `op`
//   3F800000 40000000 40400000 00  two operands, the expected result and the exception
//                                  flags (read and not used), the operator from `op`
// A run's CSV report (IsReport) is a vector file too: each row gives its case and the
// expected result the run had for it, so that `only` = {kFail} runs again the failures.
class VectorReader {
 public:
  VectorReader(LineReader& lines, VectorReadOptions options)
      : lines_(lines), options_(std::move(options)) {}

  // The next case into `vector`; false at the end and on trouble (error()).
  bool Next(VectorCase& vector);
  // Whether the file is a run's report; known once Next has been called.
  bool is_report() const { return report_.has_value(); }
  const std::optional<ReadError>& error() const { return error_; }
  // Of a report, the line of a last row cut short, which Next dropped.
  std::optional<std::uint64_t> cut_line() const;

 private:
  bool NextOfReport(VectorCase& vector);

  LineReader& lines_;
  VectorReadOptions options_;
  std::optional<ReportRows> report_;
  bool seen_case_ = false;
  std::optional<ReadError> error_;
};

// Every case of a vector file in memory, for small files and tests; after a bad line no
// case is kept.
VectorReadResult ReadVectorFile(std::string_view text, const VectorReadOptions& options);

}  // namespace fpw
