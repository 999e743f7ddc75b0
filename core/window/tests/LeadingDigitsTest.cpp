#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "core/window/LeadingDigits.h"

namespace fpw {
namespace {

// The 15-digit rounding the quick way must agree with: "d.dddddddddddddde+XX".
struct Rounded {
  int leading_six;
  int exponent;
  bool zeros_after_six;
};

Rounded RoundTo15Digits(double x) {
  char text[32];
  char* const end =
      std::to_chars(text, text + sizeof text, std::fabs(x), std::chars_format::scientific, 14).ptr;
  const std::string digits = std::string(1, text[0]) + std::string(text + 2, 14);
  return {std::stoi(digits.substr(0, 6)), std::stoi(std::string(text + 17, end)),
          digits.find_first_not_of('0', 6) == std::string::npos};
}

TEST(QuickLeadingDigits, Examples) {
  const struct {
    double x;
    std::optional<LeadingDigits> expected;
  } cases[] = {
      {3.14159274101257, LeadingDigits{314159, 0}},
      {-1234567.89, LeadingDigits{123456, 6}},
      {0x1p-127, LeadingDigits{587747, -39}},
      {0.5, std::nullopt},                   // only zeros after the first digit
      {9.9999999999999999e5, std::nullopt},  // rounds up into the sixth digit
      {0, std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
      {1e-310, std::nullopt},  // a subnormal, beyond the powers of ten
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    const std::optional<LeadingDigits> quick = QuickLeadingDigits(c.x);
    ASSERT_EQ(quick.has_value(), c.expected.has_value());
    if (quick) {
      EXPECT_EQ(quick->digits, c.expected->digits);
      EXPECT_EQ(quick->exponent, c.expected->exponent);
    }
  }
}

// Uniform doubles, and values whose digits after the sixth lie at and around the margin
// from 0 and 1 at every scale: where the quick way answers, it gives the first six digits
// of the 15-digit rounding, after which some digit is not 0.
TEST(QuickLeadingDigits, AgreesWithTheFifteenDigitRounding) {
  constexpr int kCases = 300'000;
  constexpr double kAfterSix[] = {
      0, 5e-10, 1e-7 - 1e-12, 1e-7 + 1e-12, 0.5, 1 - 1e-7 - 1e-12, 1 - 1e-7 + 1e-12, 1 - 5e-10};
  std::mt19937_64 engine(0x5EED'0020);
  int answered = 0;
  for (int i = 0; i < kCases; ++i) {
    const std::uint64_t bits = engine();
    double x = std::bit_cast<double>(bits);
    if (i % 2 == 1) {
      const double six = static_cast<double>(100'000 + bits % 900'000);
      const double after = kAfterSix[(bits >> 20) % std::size(kAfterSix)];
      x = (six + after) * std::pow(10.0, static_cast<int>((bits >> 32) % 80) - 40);
    }
    const std::optional<LeadingDigits> quick = QuickLeadingDigits(x);
    if (!quick) continue;
    ++answered;
    SCOPED_TRACE(x);
    const Rounded rounded = RoundTo15Digits(x);
    EXPECT_EQ(quick->digits, rounded.leading_six);
    EXPECT_EQ(quick->exponent, rounded.exponent);
    EXPECT_FALSE(rounded.zeros_after_six);
  }
  // The quick way must serve most values to be worth having.
  EXPECT_GT(answered, kCases / 2);
}

}  // namespace
}  // namespace fpw
