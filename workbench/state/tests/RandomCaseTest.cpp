#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>

#include "core/window/Operators.h"
#include "workbench/state/RandomCase.h"
#include "workbench/state/RandomSource.h"
#include "workbench/state/WorkbenchState.h"

namespace fpw {
namespace {

// A clock that never ticks: every reseed sees the same value.
std::uint64_t FrozenTicks() { return 12345; }

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

TEST(NibbleToHex, DigitsAndUpperCaseLetters) {
  std::string all;
  for (std::int16_t n = 0; n <= 15; ++n) all += NibbleToHex(n);
  EXPECT_EQ(all, "0123456789ABCDEF");
}

TEST(RandomSource, UniformDrawsAreMultiplesOfTwoToTheMinus24InUnitInterval) {
  RandomSource random;
  for (int i = 0; i < 10'000; ++i) {
    random.Reseed();
    const float r = random.NextUniform();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    const float scaled = r * 0x1p24f;
    ASSERT_EQ(scaled, static_cast<float>(static_cast<std::uint32_t>(scaled)));
  }
}

// Reseeding must not return the generator to a state that depends on the tick alone.
TEST(RandomSource, DrawsWithinOneTickDiffer) {
  RandomSource random(FrozenTicks);
  std::set<float> draws;
  for (int i = 0; i < 100; ++i) {
    random.Reseed();
    draws.insert(random.NextUniform());
  }
  EXPECT_GT(draws.size(), 95u);
}

TEST(RandomInRange, StaysWithinTheBounds) {
  const struct {
    std::int16_t hi;
    std::int16_t lo;
  } cases[] = {{15, 0}, {1, 1}, {4, 1}, {0, 1}, {32767, 1}, {-3, -7}};
  WorkbenchState state;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "hi " << c.hi << " lo " << c.lo);
    const int top = c.hi < c.lo ? c.lo : c.hi;
    for (int i = 0; i < 2'000; ++i) {
      const float drawn = state.RandomInRange(c.hi, c.lo);
      ASSERT_EQ(drawn, static_cast<float>(static_cast<int>(drawn)));
      ASSERT_GE(drawn, c.lo);
      ASSERT_LE(drawn, top);
    }
  }
}

TEST(Generate, CaseLineIsSeventeenCharactersOfTheStateCase) {
  WorkbenchState state;
  for (int i = 0; i < 500; ++i) {
    const GeneratedCase generated = state.Generate(u"+-*/");
    const std::string& line = generated.line;
    ASSERT_EQ(line.size(), 17u) << line;
    ASSERT_NE(std::string_view("+-*/").find(line[8]), std::string_view::npos) << line;
    for (int n = 1; n <= 8; ++n) {
      ASSERT_TRUE(IsUpperHex(line[n - 1])) << line;
      ASSERT_TRUE(IsUpperHex(line[n + 8])) << line;
      ASSERT_EQ(HexValue(line[n - 1]), state.A.Nibbles(n).Value()) << line;
      ASSERT_EQ(HexValue(line[n + 8]), state.B.Nibbles(n).Value()) << line;
    }
    ASSERT_EQ(std::string(1, line[8]), OperatorSymbol(state.OpCode));
  }
}

// The generated case takes the same road as an entered one.
TEST(Generate, ShowsTheCalculationOfItsCase) {
  WorkbenchState generator;
  const GeneratedCase generated = generator.Generate(u"+-*/");
  const std::u16string line(generated.line.begin(), generated.line.end());
  WorkbenchState entered;
  const CalculationTexts expected =
      entered.Calculate(generator.OpCode, line.substr(0, 8), line.substr(9, 8));
  EXPECT_EQ(generated.calculation.result, expected.result);
  EXPECT_EQ(generated.calculation.working, expected.working);
}

// Sixteen digits drawn one after the other within a single tick still vary, and so do
// two cases in a row.
TEST(Generate, CasesVaryWithinOneTick) {
  WorkbenchState state(FrozenTicks);
  const std::string first = state.Generate(u"+-*/").line;
  const std::string second = state.Generate(u"+-*/").line;
  EXPECT_NE(first, second);
  EXPECT_GT(std::set<char>(first.begin(), first.end()).size(), 4u) << first;
}

TEST(PickRandomOperator, SetsWithOneOutcome) {
  const struct {
    std::u16string_view set;
    std::int16_t op_code;
  } cases[] = {{u"/", kOpDivide}, {u"", kOpAdd}, {u"x", kOpAdd}, {u"xyz", kOpAdd}};
  WorkbenchState state;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.set.begin(), c.set.end()));
    for (int i = 0; i < 200; ++i) {
      state.OpCode = -1;
      state.PickRandomOperator(c.set);
      ASSERT_EQ(state.OpCode, c.op_code);
    }
  }
}

std::map<std::int16_t, int> CountOperators(std::u16string_view set, int draws) {
  WorkbenchState state;
  std::map<std::int16_t, int> counts;
  for (int i = 0; i < draws; ++i) {
    state.PickRandomOperator(set);
    ++counts[state.OpCode];
  }
  return counts;
}

// The bounds below lie more than ten standard deviations from the expected counts.
TEST(PickRandomOperator, RepeatedCharacterIsPickedAsOftenAsItOccurs) {
  auto counts = CountOperators(u"++-", 3'000);
  EXPECT_EQ(counts[kOpAdd] + counts[kOpSubtract], 3'000);
  EXPECT_GT(counts[kOpAdd], 1'700);
  EXPECT_LT(counts[kOpAdd], 2'300);
}

// An emoji is one character, one choice: "-" and the emoji are picked equally often
// (the emoji, being no operator, as "+").
TEST(PickRandomOperator, EmojiIsOneChoice) {
  auto counts = CountOperators(u"-\U0001F600", 3'000);
  EXPECT_EQ(counts[kOpAdd] + counts[kOpSubtract], 3'000);
  EXPECT_GT(counts[kOpSubtract], 1'200);
  EXPECT_LT(counts[kOpSubtract], 1'800);
}

TEST(PickRandomOperator, DefaultSetIsEven) {
  auto counts = CountOperators(u"+-*/", 4'000);
  for (std::int16_t op_code : {kOpAdd, kOpSubtract, kOpMultiply, kOpDivide}) {
    SCOPED_TRACE(op_code);
    EXPECT_GT(counts[op_code], 700);
    EXPECT_LT(counts[op_code], 1'300);
  }
}

// A set beyond the 16-bit bound: the second half must still be reachable.
TEST(PickRandomOperator, SetLongerThanSixteenBits) {
  const std::u16string set = std::u16string(32'767, u'x') + std::u16string(32'767, u'-');
  auto counts = CountOperators(set, 400);
  EXPECT_GT(counts[kOpAdd], 100);
  EXPECT_GT(counts[kOpSubtract], 100);
}

TEST(Generate, EveryDigitAtEveryPosition) {
  constexpr int kCases = 4'000;
  // counts[position][digit] over the sixteen hex positions of the line.
  std::array<std::array<int, 16>, 16> counts{};
  WorkbenchState state;
  for (int i = 0; i < kCases; ++i) {
    const std::string line = state.Generate(u"+").line;
    for (int position = 0; position < 16; ++position) {
      ++counts[position][HexValue(line[position < 8 ? position : position + 1])];
    }
  }
  // 250 expected each, with a standard deviation of about 15.
  for (int position = 0; position < 16; ++position) {
    for (int digit = 0; digit < 16; ++digit) {
      SCOPED_TRACE(testing::Message() << "position " << position << " digit " << digit);
      EXPECT_GT(counts[position][digit], 100);
      EXPECT_LT(counts[position][digit], 400);
    }
  }
}

}  // namespace
}  // namespace fpw
