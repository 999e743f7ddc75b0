#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/Operation.h"

namespace fpw {

// One case of any operation: up to three 32-bit operands, A first. Operands beyond the
// operation's count are 0.
struct OperationCase {
  Operation operation = Operation::kAdd;
  std::array<std::uint32_t, 3> operands{};

  friend bool operator==(const OperationCase&, const OperationCase&) = default;
};

// The case line a unit is sent. + - * / keep their 17 characters; every other operation
// is its name and its operands, one space apart, in upper-case hex.
//   add 3F800000 40000000         -> "3F800000+40000000"
//   sqrt 40800000                 -> "sqrt 40800000"
//   fma 3F800000 40000000 40400000 -> "fma 3F800000 40000000 40400000"
std::string FormatOperationLine(const OperationCase& test_case);

// The case of a line exactly as FormatOperationLine writes it, its hex digits of either
// case; nothing for any other text (a name with a symbol, a missing or extra operand, two
// spaces, a line end).
std::optional<OperationCase> ParseOperationLine(std::string_view line);

// The case of a 17-character line of + - * / as FormatOperationLine writes it (hex digits
// of either case); nothing for any other text, a line of a named operation included.
//   "3f800000*40000000" -> mul 3F800000 40000000      "sqrt 40800000" -> nothing
std::optional<OperationCase> ParseCaseLine(std::string_view line);

// Where cases of any operation come from; nothing once the source is exhausted.
class OperationCaseSource {
 public:
  virtual ~OperationCaseSource() = default;
  virtual std::optional<OperationCase> Next() = 0;
};

}  // namespace fpw
