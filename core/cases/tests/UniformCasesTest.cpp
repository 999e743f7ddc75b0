#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "core/model/TestCase.h"
#include "core/cases/UniformCases.h"

namespace fpw {
namespace {

std::map<char, int> CountOperators(std::u32string operators, int cases) {
  UniformCases source(7, std::move(operators));
  std::map<char, int> counts;
  for (int i = 0; i < cases; ++i) ++counts[source.Next()->op];
  return counts;
}

// Pinned so that a seed printed by an earlier run replays on any machine and version;
// worked out with an implementation of the engine written apart from the library's.
TEST(UniformCases, SeedGivesFixedCases) {
  UniformCases source(2026);
  EXPECT_EQ(FormatCaseLine(*source.Next()), "51476D3F+DC77712D");
  EXPECT_EQ(FormatCaseLine(*source.Next()), "7C0E89F0*18C6AAD1");
  EXPECT_EQ(FormatCaseLine(*source.Next()), "416FA2E0-3A60CE52");
}

TEST(UniformCases, SameSeedSameCasesOtherSeedOthers) {
  UniformCases first(42);
  UniformCases second(42);
  UniformCases other(43);
  int same_as_other = 0;
  for (int i = 0; i < 1000; ++i) {
    const TestCase test_case = *first.Next();
    EXPECT_EQ(*second.Next(), test_case);
    same_as_other += *other.Next() == test_case;
  }
  EXPECT_EQ(same_as_other, 0);
}

// The bounds here and below are about six standard deviations wide.
TEST(UniformCases, EveryOperatorEquallyOften) {
  const std::map<char, int> counts = CountOperators(U"+-*/", 40'000);
  ASSERT_EQ(counts.size(), 4u);
  for (const auto& [op, count] : counts) EXPECT_NEAR(count, 10'000, 500) << op;
}

TEST(UniformCases, OtherCharactersAreAddition) {
  const std::map<char, int> counts = CountOperators(U"\u00D7\u00F7-x", 40'000);
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_NEAR(counts.at('+'), 30'000, 500);
  EXPECT_NEAR(counts.at('-'), 10'000, 500);
  EXPECT_EQ(CountOperators(U"", 100), (std::map<char, int>{{'+', 100}}));
  EXPECT_EQ(CountOperators(U"/", 100), (std::map<char, int>{{'/', 100}}));
}

// Every hex digit of A and of B takes each of its 16 values about equally often.
TEST(UniformCases, EveryDigitUniform) {
  constexpr int kCases = 32'000;  // 2,000 of each value in each place
  std::array<std::array<int, 16>, 16> counts{};
  UniformCases source(99);
  for (int i = 0; i < kCases; ++i) {
    const std::string line = FormatCaseLine(*source.Next());
    for (int place = 0; place < 16; ++place) {
      const char digit = line[place < 8 ? place : place + 1];
      ++counts[place][digit <= '9' ? digit - '0' : digit - 'A' + 10];
    }
  }
  for (int place = 0; place < 16; ++place) {
    for (int value = 0; value < 16; ++value) {
      EXPECT_NEAR(counts[place][value], 2'000, 250) << "place " << place << " value " << value;
    }
  }
}

}  // namespace
}  // namespace fpw
