/*
 * Writes a case as a line of fixed length and reads it back, with the operands at fixed offsets
 * around the operator.
 */
#include "core/model/TestCase.h"

#include <cstddef>

#include "core/model/HexWord.h"
#include "core/model/StrictIeee.h"

namespace fpw {
namespace {

constexpr std::size_t kHexDigits = 8;
constexpr std::size_t kCaseLineLength = 2 * kHexDigits + 1;

}  // namespace

std::string FormatCaseLine(const TestCase& test_case) {
  return FormatHexWord(test_case.a) + test_case.op + FormatHexWord(test_case.b);
}

std::optional<TestCase> ParseCaseLine(std::string_view line) {
  // The length is tested first, so that index 8 and both substr calls below stay inside the line.
  if (line.size() != kCaseLineLength || !IsCaseOperator(line[kHexDigits])) return std::nullopt;
  const std::optional<std::uint32_t> a = ParseHexWord(line.substr(0, kHexDigits));
  const std::optional<std::uint32_t> b = ParseHexWord(line.substr(kHexDigits + 1));
  if (!a || !b) return std::nullopt;
  return TestCase{*a, line[kHexDigits], *b};
}

}  // namespace fpw
