/*
 * Checks that a binary32 case and its 17-character line, eight hex digits on each side of an
 * operator, convert into each other, and that malformed lines give no case.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "core/model/TestCase.h"

namespace fpw {
namespace {

TEST(FormatCaseLine, UpperCaseHexAroundTheOperator) {
  EXPECT_EQ(FormatCaseLine({0x3F800000, '+', 0x40000000}), "3F800000+40000000");
  // Leading zeros must stay: they keep the operator at the ninth character, where the fixed layout
  // needs it.
  EXPECT_EQ(FormatCaseLine({0x0000ABCD, '/', 0xFFFFFFFF}), "0000ABCD/FFFFFFFF");
}

TEST(ParseCaseLine, ReadsWhatFormatWrites) {
  constexpr TestCase kCases[] = {{0x00000000, '+', 0xFFFFFFFF},
                                 {0x7F800000, '-', 0x80000000},
                                 {0x0123ABCD, '*', 0xDEADBEEF},
                                 {0x3F800000, '/', 0x00000001}};
  for (const TestCase& test_case : kCases) {
    EXPECT_EQ(ParseCaseLine(FormatCaseLine(test_case)), test_case);
  }
}

TEST(ParseCaseLine, AcceptsLowerCaseHex) {
  EXPECT_EQ(ParseCaseLine("3f800000*deadBEEF"), (TestCase{0x3F800000, '*', 0xDEADBEEF}));
}

TEST(ParseCaseLine, RejectsEveryOtherText) {
  // Several of these have the right length, so counting characters is not enough: a sign or a 0x
  // prefix, which common number parsers accept, must not pass as digits.
  constexpr std::string_view kLines[] = {
      "",
      "3F800000+4000000",     // 16 characters
      "3F800000+400000000",   // 18 characters
      "3F800000+40000000\n",  // a line end is not part of the case
      " 3F800000+4000000",
      "3F800000%40000000",
      "3F800000x40000000",
      "3F80000G+40000000",
      "3F800000+4000000g",
      "+3F80000+40000000",
      "3F800000+-4000000",
      "0x3F8000+40000000",
  };
  for (const std::string_view line : kLines) {
    EXPECT_EQ(ParseCaseLine(line), std::nullopt) << '"' << line << '"';
  }
}

}  // namespace
}  // namespace fpw
