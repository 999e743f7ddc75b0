/*
 * Tests the operation table and the text lines built from it. Names, symbols and labels must lead
 * back to their rows; lines must have the exact expected form and parse to the case they came
 * from. Operations with a symbol use the short line without spaces, the others a name followed by
 * operands, each after one space.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/model/Operation.h"
#include "core/model/OperationCase.h"

namespace fpw {
namespace {

TEST(OperationTable, NamesAndSymbolsFindTheirRows) {
  std::set<std::string_view> names;
  for (const OperationInfo& info : kOperations) {
    SCOPED_TRACE(info.name);
    // insert reports false for a name already in the set, so two rows cannot share one.
    EXPECT_TRUE(names.insert(info.name).second);
    EXPECT_EQ(ParseOperation(info.name), info.operation);
    EXPECT_GE(info.operand_count, 1);
    // A case has three operand slots, and ReadsEveryOperationAsWritten fills as many as this count
    // says.
    EXPECT_LE(info.operand_count, 3);
    if (info.symbol != '\0') {
      EXPECT_EQ(ParseOperation(std::string(1, info.symbol)), info.operation);
      EXPECT_EQ(OperationOfSymbol(info.symbol), info.operation);
      EXPECT_EQ(OperationLabel(info.operation), std::string(1, info.symbol));
    } else {
      EXPECT_EQ(OperationLabel(info.operation), info.name);
    }
  }
  // Near misses of real names and symbols: wrong case, a trailing space, a doubled symbol.
  for (const std::string_view text : {"", "SQRT", "sqrt ", "%", "++", "fmadd"}) {
    EXPECT_EQ(ParseOperation(text), std::nullopt) << '"' << text << '"';
  }
}

struct LineCase {
  OperationCase test_case;
  const char* line;
};

constexpr LineCase kLines[] = {
    {{Operation::kAdd, {0x3F800000, 0x40000000, 0}}, "3F800000+40000000"},
    {{Operation::kDivide, {0x0000ABCD, 0xFFFFFFFF, 0}}, "0000ABCD/FFFFFFFF"},
    {{Operation::kSqrt, {0x40800000, 0, 0}}, "sqrt 40800000"},
    {{Operation::kFma, {0x3F800000, 0x40000000, 0x40400000}}, "fma 3F800000 40000000 40400000"},
    {{Operation::kEqSignaling, {0x7FC00000, 0x00000001, 0}}, "eq_signaling 7FC00000 00000001"},
    {{Operation::kI2f, {0xFFFFFFFF, 0, 0}}, "i2f FFFFFFFF"},
};

TEST(FormatOperationLine, SymbolsKeepTheShortLineNamesTakeSpaces) {
  for (const LineCase& c : kLines) {
    EXPECT_EQ(FormatOperationLine(c.test_case), c.line);
    EXPECT_EQ(ParseOperationLine(c.line), c.test_case) << c.line;
  }
}

TEST(ParseOperationLine, ReadsEveryOperationAsWritten) {
  for (const OperationInfo& info : kOperations) {
    OperationCase test_case{info.operation, {}};
    for (int i = 0; i < info.operand_count; ++i) {
      // Gives 01234567, 02468ACE and 0369D035, all different, so operands read in the wrong order
      // would show. Slots beyond operand_count stay 0, as they must after parsing.
      test_case.operands[static_cast<std::size_t>(i)] = 0x01234567u * static_cast<unsigned>(i + 1);
    }
    EXPECT_EQ(ParseOperationLine(FormatOperationLine(test_case)), test_case) << info.name;
  }
  // Lower-case digits are read too, though the lines are written in upper case.
  EXPECT_EQ(ParseOperationLine("sqrt 3f80000a"), (OperationCase{Operation::kSqrt, {0x3F80000A}}));
}

TEST(ParseOperationLine, RejectsEveryOtherText) {
  // Most rows change a valid line in one place, so each fails for a single reason.
  constexpr std::string_view kRejected[] = {
      "",
      "sqrt",
      "sqrt ",
      "sqrt 4080000",            // seven digits
      "sqrt 408000000",          // nine
      "sqrt  40800000",          // two spaces
      "sqrt 40800000 ",          // a trailing space
      "sqrt 40800000\n",         // a line end
      "sqrt 40800000 40800000",  // an operand too many
      "fma 3F800000 40000000",   // one too few
      "SQRT 40800000",
      "sqrt\t40800000",
      "sqrt 0x408000",
      "sqrt 4080000G",
      "add 3F800000 40000000",  // + - * / keep their short line
      "+ 3F800000 40000000",
      "3F800000+40000000 ",
      "cbrt 40800000",
  };
  for (const std::string_view line : kRejected) {
    EXPECT_EQ(ParseOperationLine(line), std::nullopt) << '"' << line << '"';
  }
}

}  // namespace
}  // namespace fpw
