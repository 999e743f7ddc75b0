// The flags model against MPFR, in all six modes and both tininess settings.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "core/cases/UniformCases.h"
#include "core/model/ExceptionFlags.h"
#include "core/model/ExpectedResult.h"
#include "core/model/OperationCase.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"
#include "core/tests/BiasedCases.h"
#include "core/tests/MpfrOracle.h"

namespace fpw {
namespace {

constexpr Tininess kTininesses[] = {Tininess::kAfterRounding, Tininess::kBeforeRounding};

std::string Describe(const ExpectedResult& result) {
  char text[32];
  std::snprintf(text, sizeof text, "%08X %02X", static_cast<unsigned>(result.pattern.value_or(0)),
                static_cast<unsigned>(result.flags));
  return text;
}

// How often each flag was raised, and how often the two tininess settings disagreed.
struct FlagsReached {
  int by_flag[5] = {};
  int tininess_differs = 0;
};

template <typename NextCase>
FlagsReached CompareFlagsWithMpfr(NextCase next, int count) {
  test_support::MpfrOracle oracle;
  FlagsReached reached;
  int mismatches = 0;
  for (int i = 0; i < count; ++i) {
    const OperationCase test_case = next();
    for (const Rounding rounding : kRoundings) {
      std::uint8_t flags_after = 0;
      for (const Tininess tininess : kTininesses) {
        const ExpectedResult expected = oracle.IeeeWithFlags(test_case, rounding, tininess);
        const ExpectedResult model =
            ExpectedWithFlags(test_case, Reading::kIeee, rounding, tininess);
        if (model != expected && ++mismatches <= 20) {
          ADD_FAILURE() << FormatOperationLine(test_case) << " " << RoundingName(rounding) << " "
                        << TininessName(tininess) << ": model " << Describe(model) << ", MPFR "
                        << Describe(expected);
        }
        for (int bit = 0; bit < 5; ++bit) reached.by_flag[bit] += expected.flags >> bit & 1;
        if (tininess == Tininess::kAfterRounding) flags_after = expected.flags;
        reached.tininess_differs +=
            tininess == Tininess::kBeforeRounding && expected.flags != flags_after;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  return reached;
}

TEST(ExpectedWithFlags, AgreesWithMpfrOnBiasedSample) {
  constexpr int kCases = 150'000;
  test_support::BiasedCases cases(0x5EED'0016);
  const FlagsReached reached = CompareFlagsWithMpfr([&] { return cases.Next(); }, kCases);
  // Every flag is reached; the boundary where the tininess settings disagree has a sample
  // of its own below.
  for (int bit = 0; bit < 5; ++bit) {
    EXPECT_GT(reached.by_flag[bit], kCases / 200) << FlagName(static_cast<std::uint8_t>(1 << bit));
  }
}

// Products and quotients that land just below 2^-126, where rounding to 24 bits may carry
// and the tininess settings disagree: (2^23 - 1 - j) x 2^-149 times 1 + (j + 1 - d) x 2^-23,
// or over 1 - (2j + 2 - d) x 2^-24, falls short of 2^-126 by about d units or less.
TEST(ExpectedWithFlags, AgreesWithMpfrJustBelowTheSmallestNormal) {
  constexpr int kCases = 20'000;
  std::mt19937 engine(0x5EED'0018);
  const FlagsReached reached = CompareFlagsWithMpfr(
      [&] {
        const auto bits = static_cast<std::uint32_t>(engine());
        const std::uint32_t sign = bits & 0x80000000u;
        const std::uint32_t j = bits & 0xFFFu;
        const std::uint32_t d = bits >> 12 & 0x3u;
        const std::uint32_t subnormal = (0x007FFFFFu - j) | sign;
        if ((bits & 0x10000u) != 0) {
          return OperationCase{Operation::kMultiply, {subnormal, 0x3F800000u + j + 1 - d, 0}};
        }
        return OperationCase{Operation::kDivide, {subnormal, 0x3F800000u - (2 * j + 2 - d), 0}};
      },
      kCases);
  EXPECT_GT(reached.tininess_differs, kCases / 10);
}

TEST(ExpectedWithFlags, AgreesWithMpfrOnUniformSample) {
  UniformCases cases(
      0x5EED'0017,
      {Operation::kAdd, Operation::kSubtract, Operation::kMultiply, Operation::kDivide},
      OperationPick::kAfterOperands);
  CompareFlagsWithMpfr([&] { return *cases.Next(); }, 50'000);
}

}  // namespace
}  // namespace fpw
