/*
 * Writes a case as one line and reads it back: eight hex digits, the operator and eight more
 * digits with nothing between, as in 3F800000+33800001. Letters are written in upper case and read
 * in either.
 */
#include "core/TestCase.h"
#include "core/StrictIeee.h"

#include <cstddef>

namespace fpw {
namespace {

constexpr std::size_t kHexDigits = 8;
constexpr std::size_t kCaseLineLength = 2 * kHexDigits + 1;

void AppendHex(std::uint32_t pattern, std::string& line) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  // Goes from the top four bits down and keeps leading zeros, so the width is always eight.
  for (int shift = 28; shift >= 0; shift -= 4) line += kDigits[(pattern >> shift) & 0xFu];
}

// The value of one hex digit of either case, or -1.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::uint32_t> ParsePattern(std::string_view digits) {
  std::uint32_t pattern = 0;
  for (const char c : digits) {
    const int value = HexDigitValue(c);
    if (value < 0) return std::nullopt;
    pattern = (pattern << 4) | static_cast<std::uint32_t>(value);
  }
  return pattern;
}

}  // namespace

std::string FormatCaseLine(const TestCase& test_case) {
  std::string line;
  line.reserve(kCaseLineLength);
  AppendHex(test_case.a, line);
  line += test_case.op;
  AppendHex(test_case.b, line);
  return line;
}

std::optional<TestCase> ParseCaseLine(std::string_view line) {
  // The length is tested first: it keeps the operator index in range and leaves ParsePattern
  // exactly eight digits a side, which fill 32 bits.
  if (line.size() != kCaseLineLength || !IsCaseOperator(line[kHexDigits])) return std::nullopt;
  const std::optional<std::uint32_t> a = ParsePattern(line.substr(0, kHexDigits));
  const std::optional<std::uint32_t> b = ParsePattern(line.substr(kHexDigits + 1));
  if (!a || !b) return std::nullopt;
  return TestCase{*a, line[kHexDigits], *b};
}

}  // namespace fpw
