#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/cases/UniformCases.h"
#include "core/model/OperationCase.h"

namespace fpw {
namespace {

// + - * / as an operator set gives them, each picked after the operands.
UniformCases FourOperators(std::uint64_t seed) {
  return UniformCases(
      seed, {Operation::kAdd, Operation::kSubtract, Operation::kMultiply, Operation::kDivide},
      OperationPick::kAfterOperands);
}

std::map<Operation, int> CountOperators(std::vector<Operation> operations, int cases) {
  UniformCases source(7, std::move(operations), OperationPick::kAfterOperands);
  std::map<Operation, int> counts;
  for (int i = 0; i < cases; ++i) ++counts[source.Next()->operation];
  return counts;
}

// Pinned so that a seed printed by an earlier run replays on any machine and version;
// worked out with an implementation of the engine written apart from the library's.
TEST(UniformCases, SeedGivesFixedCases) {
  UniformCases source = FourOperators(2026);
  EXPECT_EQ(FormatOperationLine(*source.Next()), "51476D3F+DC77712D");
  EXPECT_EQ(FormatOperationLine(*source.Next()), "7C0E89F0*18C6AAD1");
  EXPECT_EQ(FormatOperationLine(*source.Next()), "416FA2E0-3A60CE52");
}

TEST(UniformCases, SameSeedSameCasesOtherSeedOthers) {
  UniformCases first = FourOperators(42);
  UniformCases second = FourOperators(42);
  UniformCases other = FourOperators(43);
  int same_as_other = 0;
  for (int i = 0; i < 1000; ++i) {
    const OperationCase test_case = *first.Next();
    EXPECT_EQ(*second.Next(), test_case);
    same_as_other += *other.Next() == test_case;
  }
  EXPECT_EQ(same_as_other, 0);
}

// The bounds here and below are about six standard deviations wide.
TEST(UniformCases, EveryOperatorEquallyOften) {
  const std::map<Operation, int> counts = CountOperators(
      {Operation::kAdd, Operation::kSubtract, Operation::kMultiply, Operation::kDivide}, 40'000);
  ASSERT_EQ(counts.size(), 4u);
  for (const auto& [op, count] : counts) {
    EXPECT_NEAR(count, 10'000, 500) << OperationLabel(op);
  }
}

// A list picks before the operands and takes no draw for a list of one; a set picks after
// them, from a set of one too. Both ways keep the seeds of the runs they made before.
TEST(UniformCases, PickBeforeOrAfterTheOperands) {
  UniformCases after(2026, {Operation::kAdd}, OperationPick::kAfterOperands);
  EXPECT_EQ(FormatOperationLine(*after.Next()), "51476D3F+DC77712D");
  UniformCases alone(2026, {Operation::kAdd});
  EXPECT_EQ(FormatOperationLine(*alone.Next()), "51476D3F+DC77712D");
  EXPECT_NE(FormatOperationLine(*alone.Next()), FormatOperationLine(*after.Next()));
  EXPECT_EQ(UniformCases(1, {}).Next(), std::nullopt);
}

// Every hex digit of A and of B takes each of its 16 values about equally often.
TEST(UniformCases, EveryDigitUniform) {
  constexpr int kCases = 32'000;  // 2,000 of each value in each place
  std::array<std::array<int, 16>, 16> counts{};
  UniformCases source = FourOperators(99);
  for (int i = 0; i < kCases; ++i) {
    const std::string line = FormatOperationLine(*source.Next());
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
