#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fpw {

// One case for a unit: A op B, with op one of '+', '-', '*', '/'.
struct TestCase {
  std::uint32_t a = 0;
  char op = '+';
  std::uint32_t b = 0;

  friend bool operator==(const TestCase&, const TestCase&) = default;
};

// The four operators of a case, in the order every report shows them.
inline constexpr std::string_view kCaseOperators = "+-*/";

// True for the four operators of a case: '+', '-', '*', '/'.
constexpr bool IsCaseOperator(char c) { return kCaseOperators.find(c) != kCaseOperators.npos; }

// The place of an operator in kCaseOperators; kCaseOperators.npos for any other character.
constexpr std::size_t OperatorIndex(char op) { return kCaseOperators.find(op); }

// The 17 characters a unit is sent for a case: eight upper-case hex digits, the
// operator, eight more.
//   {0x3F800000, '+', 0x40000000} -> "3F800000+40000000"
std::string FormatCaseLine(const TestCase& test_case);

// The case of a 17-character line as FormatCaseLine writes it (hex digits of either
// case); nothing for any other text.
std::optional<TestCase> ParseCaseLine(std::string_view line);

// Where a run takes its cases from: a generator or a file. Next gives nothing once
// the source is exhausted (an endless generator never is).
class CaseSource {
 public:
  virtual ~CaseSource() = default;
  virtual std::optional<TestCase> Next() = 0;
};

}  // namespace fpw
