#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/window/HexPattern.h"
#include "core/window/Operators.h"
#include "workbench/state/LogLines.h"
#include "workbench/state/WorkbenchState.h"

namespace fpw {
namespace {

// Each row runs its Turns in order on one fresh state; the last one's text is checked.
TEST(Turn, ShowsTheValueOfThePattern) {
  const struct {
    const char* name;
    std::vector<std::u16string_view> patterns;
    const char* shown;
  } cases[] = {
      {"one", {u"3F800000"}, "1"},
      {"lower case", {u"3f800000"}, "1"},
      {"all zeros is 2^-127", {u"00000000"}, "5.87747E-39"},
      {"empty text at start shows the unset slot", {u""}, "5.87747E-39"},
      {"seven characters keep the slot", {u"40000000", u"4000000"}, "2"},
      {"non-hex digit keeps its nibble", {u"3F8FFFFF", u"4000X000"}, "2.0146"},
      {"characters after the eighth ignored", {u"C0000000 and more"}, "-2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkbenchState state;
    std::string shown;
    for (std::u16string_view pattern : c.patterns) shown = state.Turn(pattern);
    EXPECT_EQ(shown, c.shown);
  }
}

// Turn loads A only; B is decoded again from its own bits and the rest stays.
TEST(Turn, LeavesTheCaseAlone) {
  WorkbenchState state;
  state.Calculate(kOpAdd, u"3F800000", u"40000000");
  state.Turn(u"41200000");
  EXPECT_EQ(state.A.Value, 10);
  EXPECT_EQ(state.B.Value, 2);
  EXPECT_EQ(state.OpCode, kOpAdd);
  EXPECT_EQ(state.Result, 3);
}

TEST(Match, DecodesEachPastedLine) {
  const struct {
    const char* name;
    std::u16string_view pasted;
    const char* decoded;
  } cases[] = {
      {"closing CR LF", u"3F800000\r\n40000000\r\n", "1\r\n2\r\n"},
      {"no closing CR LF", u"3F800000\r\n40000000", "1\r\n2\r\n"},
      {"leading and empty lines add nothing", u"\r\n3F800000\r\n\r\n40000000", "1\r\n2\r\n"},
      {"short line repeats the previous value", u"3F800000\r\nok\r\n40000000", "1\r\n1\r\n2\r\n"},
      {"line without a hex digit repeats too", u"3F800000\r\nzzzzzzzzzz\r\n", "1\r\n1\r\n"},
      {"lone LF joins two patterns into one line", u"3F800000\n40000000", "1\r\n"},
      {"empty text", u"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkbenchState state;
    EXPECT_EQ(state.Match(c.pasted), c.decoded);
  }
}

// A first line that cannot be read shows whatever A held when the click came.
TEST(Match, FirstShortLineShowsThePreviousSlot) {
  WorkbenchState state;
  state.Turn(u"C0000000");
  EXPECT_EQ(state.Match(u"    \r\n3F800000"), "-2\r\n1\r\n");
}

// Each line's pattern is what the decoding left in A, also for a line it could not
// read in full: the earlier digits stay where a character is no hex digit.
TEST(Match, GivesThePatternOfEachLine) {
  WorkbenchState state;
  state.Turn(u"C0000000");
  std::vector<std::uint32_t> patterns;
  EXPECT_EQ(state.Match(u"ok\r\n3F800000\r\n\r\n4000X00z\r\n40490FDB trailing", &patterns),
            "-2\r\n1\r\n2\r\n3.1415\r\n");
  EXPECT_EQ(patterns,
            (std::vector<std::uint32_t>{0xC0000000u, 0x3F800000u, 0x40000000u, 0x40490FDBu}));
}

// A line of eight hex digits is decoded from its pattern at once and A is loaded later; the
// texts, the patterns and both slots must come out as a decoding line by line leaves them.
TEST(Match, SameAsDecodingLineByLine) {
  const struct {
    const char* name;
    std::u16string_view pasted;
  } cases[] = {
      {"a partial line takes the digits of the whole line before it", u"3F8000AB\r\n4000X00z\r\n"},
      {"the slots end as the last whole line leaves them", u"4000X00z\r\nC0490FDB tail\r\n"},
      {"a short line and an emoji in front between whole lines",
       u"3f800000\r\n7F7F\r\n\U0001F600BF80000z\r\n00000001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkbenchState line_by_line;
    std::string expected;
    std::vector<std::uint32_t> expected_patterns;
    for (const std::u16string_view line : SplitLogLines(c.pasted)) {
      line_by_line.DecodeLogLine(line, expected);
      expected_patterns.push_back(NibblesToPattern(line_by_line.A.Nibbles));
    }

    WorkbenchState state;
    std::vector<std::uint32_t> patterns;
    EXPECT_EQ(state.Match(c.pasted, &patterns), expected);
    EXPECT_EQ(patterns, expected_patterns);
    for (const auto& [slot, expected_slot] :
         {std::pair{&state.A, &line_by_line.A}, std::pair{&state.B, &line_by_line.B}}) {
      EXPECT_EQ(slot->Nibbles, expected_slot->Nibbles);
      EXPECT_EQ(slot->Bits, expected_slot->Bits);
      EXPECT_EQ(slot->Sign, expected_slot->Sign);
      EXPECT_EQ(slot->Exponent, expected_slot->Exponent);
      EXPECT_EQ(slot->Mantissa, expected_slot->Mantissa);
      EXPECT_EQ(slot->Value, expected_slot->Value);
    }
  }
}

TEST(Match, FortyThousandCharacterLine) {
  const std::u16string pasted = u"41200000" + std::u16string(40'000 - 8, u'9') + u"\r\n3F800000";
  WorkbenchState state;
  EXPECT_EQ(state.Match(pasted), "10\r\n1\r\n");
}

// The whole texts of a calculation: the result, the nibbles with one and two digits, the
// bits, the fraction groups of 4, 4, 4, 4, 4 and 3 beside the exponent field, the values.
TEST(Calculate, ShowsResultAndFourWorkingLines) {
  const struct {
    const char* name;
    std::int16_t op_code;
    std::u16string_view a;
    std::u16string_view b;
    const char* result;
    WorkingLines working;
  } cases[] = {
      {"one plus two",
       kOpAdd,
       u"3F800000",
       u"40000000",
       "3",
       {"    3   15    8    0    0    0    0    0 +     4    0    0    0    0    0    0    0",
        " 0011 1111 1000 0000 0000 0000 0000 0000 +  0100 0000 0000 0000 0000 0000 0000 0000 ",
        "(+1.0000 0000 0000 0000 0000 000 x2^ 0111 1111) + "
        "(+1.0000 0000 0000 0000 0000 000 x2^ 1000 0000)",
        "(1) + (2) = (3)"}},
      {"ten minus one and a half",
       kOpSubtract,
       u"41200000",
       u"3FC00000",
       "8.5",
       {"    4    1    2    0    0    0    0    0 -     3   15   12    0    0    0    0    0",
        " 0100 0001 0010 0000 0000 0000 0000 0000 -  0011 1111 1100 0000 0000 0000 0000 0000 ",
        "(+1.0100 0000 0000 0000 0000 000 x2^ 1000 0010) - "
        "(+1.1000 0000 0000 0000 0000 000 x2^ 0111 1111)",
        "(10) - (1.5) = (8.5)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkbenchState state;
    const CalculationTexts texts = state.Calculate(c.op_code, c.a, c.b);
    EXPECT_EQ(texts.result, c.result);
    for (std::size_t line = 0; line < c.working.size(); ++line) {
      EXPECT_EQ(texts.working[line], c.working[line]) << "line " << line;
    }
  }
}

// With no operator selected the new operands show, with op "-1", beside the old result.
TEST(Calculate, NoOperatorKeepsTheResult) {
  WorkbenchState state;
  state.Calculate(kOpAdd, u"3F800000", u"40000000");
  const CalculationTexts texts = state.Calculate(-1, u"40400000", u"40000000");
  EXPECT_EQ(state.OpCode, -1);
  EXPECT_EQ(texts.result, "3");
  EXPECT_EQ(texts.working[3], "(3) -1 (2) = (3)");
  EXPECT_EQ(texts.working[0].substr(40, 4), " -1 ");
  EXPECT_EQ(texts.working[1].substr(41, 4), "-1  ");
  EXPECT_EQ(texts.working[2].substr(46, 5), ") -1 ");
}

// A text that cannot be used keeps that slot's nibbles; the other operand still loads.
TEST(Calculate, UnusableTextKeepsItsSlot) {
  WorkbenchState state;
  state.Calculate(kOpAdd, u"3F800000", u"40000000");
  const CalculationTexts texts = state.Calculate(kOpMultiply, u"4120000", u"40400000");
  EXPECT_EQ(texts.result, "3");
  EXPECT_EQ(texts.working[3], "(1) * (3) = (3)");
}

TEST(Calculate, RepeatedRunGivesTheSameTexts) {
  WorkbenchState state;
  const CalculationTexts first = state.Calculate(kOpDivide, u"18360000", u"1C120000");
  const CalculationTexts second = state.Calculate(kOpDivide, u"18360000", u"1C120000");
  EXPECT_EQ(first.result, "0.0048");
  EXPECT_EQ(second.result, first.result);
  EXPECT_EQ(second.working, first.working);
}

}  // namespace
}  // namespace fpw
