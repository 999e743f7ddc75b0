// The verdict model against MPFR over a large sample biased to where rounding goes wrong.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "core/cases/UniformCases.h"
#include "core/model/ExpectedPattern.h"
#include "core/model/OperationCase.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"
#include "core/tests/BiasedCases.h"
#include "core/tests/MpfrOracle.h"
#include "core/tests/NamedCases.h"

namespace fpw {
namespace {

constexpr Reading kReadings[] = {Reading::kWorkbench, Reading::kIeee};
constexpr Rounding kModes[] = {Rounding::kNearEven, Rounding::kNearMaxMag, Rounding::kMinMag,
                               Rounding::kMin, Rounding::kMax};

std::string Hex(std::optional<std::uint32_t> pattern) {
  if (!pattern) return "nothing";
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(*pattern));
  return text;
}

// The table's expected patterns are checked against the oracle too, so that a mistake
// in working them out by hand cannot hide behind the same mistake in the model.
TEST(MpfrOracle, AgreesWithNamedCases) {
  test_support::MpfrOracle oracle;
  for (const test_support::NamedCase& named : test_support::kNamedCases) {
    const OperationCase test_case = *ParseCaseLine(named.line);
    for (const Rounding rounding : kModes) {
      SCOPED_TRACE(std::string(named.name) + " " + std::string(RoundingName(rounding)));
      EXPECT_EQ(Hex(oracle.Expected(test_case, named.reading, rounding)),
                Hex(named.expected[static_cast<std::size_t>(rounding)]));
    }
  }
}

// How often a sample reached the kinds of result that are easy to get wrong.
struct Reached {
  int unchecked = 0, subnormal = 0, zero = 0, infinite = 0, largest = 0, nan = 0;

  void Count(std::optional<std::uint32_t> expected, Reading reading) {
    if (!expected) {
      ++unchecked;
      return;
    }
    if (reading != Reading::kIeee) return;
    const std::uint32_t magnitude = *expected & 0x7FFFFFFFu;
    zero += magnitude == 0;
    subnormal += magnitude != 0 && magnitude < 0x00800000u;
    largest += magnitude == 0x7F7FFFFFu;
    infinite += magnitude == 0x7F800000u;
    nan += magnitude > 0x7F800000u;
  }
};

// Checks `count` cases of `next` in both readings and all five modes; reports the first
// mismatches.
template <typename NextCase>
Reached CompareWithMpfr(NextCase next, int count) {
  test_support::MpfrOracle oracle;
  Reached reached;
  int mismatches = 0;
  for (int i = 0; i < count; ++i) {
    const OperationCase test_case = next();
    for (const Reading reading : kReadings) {
      for (const Rounding rounding : kModes) {
        const std::optional<std::uint32_t> expected = oracle.Expected(test_case, reading, rounding);
        const std::optional<std::uint32_t> model = ExpectedPattern(test_case, reading, rounding);
        if (model != expected && ++mismatches <= 20) {
          ADD_FAILURE() << FormatOperationLine(test_case) << " " << ReadingName(reading) << " "
                        << RoundingName(rounding) << ": model " << Hex(model) << ", MPFR "
                        << Hex(expected);
        }
        reached.Count(expected, reading);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  return reached;
}

TEST(ExpectedPattern, AgreesWithMpfrOnBiasedSample) {
  constexpr int kCases = 200'000;
  test_support::BiasedCases cases(0x5EED'0008);
  const Reached reached = CompareWithMpfr([&] { return cases.Next(); }, kCases);
  for (const int count : {reached.unchecked, reached.subnormal, reached.zero, reached.infinite,
                          reached.largest, reached.nan}) {
    EXPECT_GT(count, kCases / 200);
  }
}

TEST(ExpectedPattern, AgreesWithMpfrOnUniformSample) {
  UniformCases cases(
      0x5EED'0009,
      {Operation::kAdd, Operation::kSubtract, Operation::kMultiply, Operation::kDivide},
      OperationPick::kAfterOperands);
  CompareWithMpfr([&] { return *cases.Next(); }, 50'000);
}

}  // namespace
}  // namespace fpw
