#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/model/OperationCase.h"
#include "text/ReadError.h"
#include "text/TextLines.h"

namespace fpw {

// One case of a vector file, with the expected result its line carries, if any.
struct VectorCase {
  std::uint64_t line = 0;    // from 1
  std::uint64_t number = 0;  // of a report's row, its case number; 0 for other files
  OperationCase test_case;
  std::optional<std::uint32_t> expected;
  std::optional<std::uint8_t> expected_flags;  // the IEEE flags the line carries, if any
};

struct VectorReadResult {
  std::vector<VectorCase> cases;
  std::optional<ReadError> error;
};

// The cases of a vector file, one at a time; the first bad line stops it. Empty lines and
// '#' comments are skipped. A line is one of
//   3F800000+40000000              a case line
//   3F800000+40000000 40400000     a case line and its expected result
//   sqrt 40800000 [40000000]       a case line of a named operation [and its result]
// or the operands of `op`, the one operation of lines that carry none, as many as it
// takes, alone or followed by the expected result and the exception flags (two hex
// digits, 1 inexact, 2 underflow, 4 overflow, 8 infinite, 10 invalid):
//   3F800000 40000000 [40400000 00]          two operands (a comparison: result 0 or 1)
//   40800000 [40000000 00]                   one operand (i2f, u2f: the integer's bits)
//   3F800000 40000000 40400000 [40A00000 00] three operands (fma)
class VectorReader {
 public:
  VectorReader(LineReader& lines, std::optional<Operation> op) : lines_(lines), op_(op) {}

  // The next case into `vector`; false at the end and on trouble (error()).
  bool Next(VectorCase& vector);
  const std::optional<ReadError>& error() const { return error_; }

 private:
  LineReader& lines_;
  std::optional<Operation> op_;
  std::optional<ReadError> error_;
};

// Every case of a vector file in memory, for small files and tests; after a bad line no
// case is kept.
VectorReadResult ReadVectorFile(std::string_view text, std::optional<Operation> op);

}  // namespace fpw
