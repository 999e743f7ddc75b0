#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/ReadError.h"
#include "core/TestCase.h"

namespace fpw {

// One case of a vector file, with the expected result its line carries, if any.
struct VectorCase {
  std::uint64_t line = 0;  // from 1
  TestCase test_case;
  std::optional<std::uint32_t> expected;
};

struct VectorReadResult {
  std::vector<VectorCase> cases;
  std::optional<ReadError> error;
};

// Reads every case of a vector file; the first bad line stops it and no case is kept.
// Empty lines and '#' comments are skipped. A line is one of
//   3F800000+40000000              a case line
//   3F800000+40000000 40400000     a case line and its expected result
//   3F800000 40000000              two operands, the operator from `op`
//   3F800000 40000000 40400000 00  two operands, the expected result and the exception
//                                  flags (read and not used), the operator from `op`
// `op` is the operator of lines that carry none.
VectorReadResult ReadVectorFile(std::string_view text, std::optional<char> op);

}  // namespace fpw
