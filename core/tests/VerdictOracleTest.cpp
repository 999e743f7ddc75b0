// The verdict model against MPFR over a large sample biased to where rounding goes wrong.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "core/TestCase.h"
#include "core/UniformCases.h"
#include "core/Verdict.h"
#include "core/tests/MpfrOracle.h"
#include "core/tests/NamedCases.h"

namespace fpw {
namespace {

constexpr Reading kReadings[] = {Reading::kWorkbench, Reading::kIeee};
constexpr Rounding kModes[] = {Rounding::kNearEven, Rounding::kNearMaxMag, Rounding::kMinMag,
                               Rounding::kMin, Rounding::kMax};

// Cases whose exponents sit at the ends of the range, or close to each other, or at
// gaps around the 24 bits of a pattern and the 53 of a double, with fractions that make
// ties, carries and cancellations likely.
class BiasedCases {
 public:
  explicit BiasedCases(std::uint64_t seed) : engine_(seed) {}

  TestCase Next() {
    TestCase test_case;
    test_case.op = "+-*/"[Bits(2)];
    const std::uint32_t a_field = Field();
    test_case.a = Pattern(a_field, Fraction());
    switch (Bits(2)) {
      case 0:
        test_case.b = Pattern(Field(), Fraction());
        break;
      case 1:
        test_case.b = Pattern(Near(a_field), Fraction());
        break;
      case 2:
        test_case.b = Pattern(Aimed(a_field, test_case.op), Fraction());
        break;
      default:  // the same magnitude give or take a few units: cancellation, exact results
        test_case.b = (test_case.a ^ Bits(3)) ^ (Bits(1) << 31);
        break;
    }
    return test_case;
  }

 private:
  std::uint32_t Bits(int count) { return static_cast<std::uint32_t>(engine_() >> (64 - count)); }

  std::uint32_t Pattern(std::uint32_t field, std::uint32_t fraction) {
    return Bits(1) << 31 | field << 23 | fraction;
  }

  std::uint32_t Field() {
    static constexpr std::array<std::uint32_t, 16> kEdges = {
        0, 1, 2, 3, 24, 25, 103, 104, 126, 127, 128, 150, 152, 253, 254, 255};
    return Bits(1) != 0 ? kEdges[Bits(4)] : Bits(8);
  }

  std::uint32_t Fraction() {
    switch (Bits(3)) {
      case 0:
        return 0;
      case 1:
        return 0x7FFFFF;
      case 2:
        return 1u << (Bits(5) % 23) | Bits(1);
      case 3:
        return (1u << (Bits(5) % 24)) - 1;
      case 4:
        return 0x7FFFFF ^ ((1u << (Bits(5) % 24)) - 1);
      default:
        return Bits(23);
    }
  }

  // A field 0..255 from a wanted one, any field when it falls outside.
  std::uint32_t Clamped(int field) {
    return field >= 0 && field <= 255 ? static_cast<std::uint32_t>(field) : Field();
  }

  std::uint32_t Near(std::uint32_t field) {
    static constexpr std::array<int, 16> kGaps = {0,  0,  1,  2,  22, 23, 24, 25,
                                                  26, 27, 29, 30, 52, 53, 54, 60};
    const int gap = kGaps[Bits(4)];
    return Clamped(static_cast<int>(field) + (Bits(1) != 0 ? gap : -gap));
  }

  // A field that puts the binade of a product or quotient near an end of either range.
  std::uint32_t Aimed(std::uint32_t a_field, char op) {
    static constexpr std::array<int, 16> kTargets = {-152, -151, -150, -149, -148, -140, -138, -130,
                                                     -128, -127, -126, -125, 126,  127,  128,  129};
    const int target = kTargets[Bits(4)];
    const int a_exponent = static_cast<int>(a_field) - 127;
    if (op == '*') return Clamped(target - a_exponent + 127);
    if (op == '/') return Clamped(a_exponent - target + 127);
    return Near(a_field);
  }

  std::mt19937_64 engine_;
};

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
    const TestCase test_case = *ParseCaseLine(named.line);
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
    const TestCase test_case = next();
    for (const Reading reading : kReadings) {
      for (const Rounding rounding : kModes) {
        const std::optional<std::uint32_t> expected = oracle.Expected(test_case, reading, rounding);
        const std::optional<std::uint32_t> model = ExpectedPattern(test_case, reading, rounding);
        if (model != expected && ++mismatches <= 20) {
          ADD_FAILURE() << FormatCaseLine(test_case) << " " << ReadingName(reading) << " "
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
  BiasedCases cases(0x5EED'0008);
  const Reached reached = CompareWithMpfr([&] { return cases.Next(); }, kCases);
  for (const int count : {reached.unchecked, reached.subnormal, reached.zero, reached.infinite,
                          reached.largest, reached.nan}) {
    EXPECT_GT(count, kCases / 200);
  }
}

TEST(ExpectedPattern, AgreesWithMpfrOnUniformSample) {
  UniformCases cases(0x5EED'0009);
  CompareWithMpfr([&] { return *cases.Next(); }, 50'000);
}

}  // namespace
}  // namespace fpw
