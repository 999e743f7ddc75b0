/*
 * Tests the short case line, two hex words around an operator symbol, in both directions. Writing
 * must give the exact text, reading must give back the same case, and text that is off by a single
 * character must give nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "core/model/OperationCase.h"

namespace fpw {
namespace {

TEST(FormatOperationLine, UpperCaseHexAroundTheOperator) {
  EXPECT_EQ(FormatOperationLine({Operation::kAdd, {0x3F800000, 0x40000000, 0}}),
            "3F800000+40000000");
  EXPECT_EQ(FormatOperationLine({Operation::kDivide, {0x0000ABCD, 0xFFFFFFFF, 0}}),
            "0000ABCD/FFFFFFFF");
}

TEST(ParseCaseLine, ReadsWhatFormatWrites) {
  // One case for each symbol. The two operands differ in every row, so swapped operands or lost
  // leading zeros would show.
  constexpr OperationCase kCases[] = {{Operation::kAdd, {0x00000000, 0xFFFFFFFF, 0}},
                                      {Operation::kSubtract, {0x7F800000, 0x80000000, 0}},
                                      {Operation::kMultiply, {0x0123ABCD, 0xDEADBEEF, 0}},
                                      {Operation::kDivide, {0x3F800000, 0x00000001, 0}}};
  for (const OperationCase& test_case : kCases) {
    EXPECT_EQ(ParseCaseLine(FormatOperationLine(test_case)), test_case);
  }
}

TEST(ParseCaseLine, AcceptsLowerCaseHex) {
  EXPECT_EQ(ParseCaseLine("3f800000*deadBEEF"),
            (OperationCase{Operation::kMultiply, {0x3F800000, 0xDEADBEEF, 0}}));
}

TEST(ParseCaseLine, RejectsEveryOtherText) {
  // Many rows do have 17 characters and fail for one other reason: "3F800000+-4000000" has a sign
  // where a digit belongs, "3F800000x40000000" a wrong operator.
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
      "sqrt 40800000",  // a named operation's line is no 17-character case
      "rem 3F800000 40",
  };
  for (const std::string_view line : kLines) {
    EXPECT_EQ(ParseCaseLine(line), std::nullopt) << '"' << line << '"';
  }
}

}  // namespace
}  // namespace fpw
