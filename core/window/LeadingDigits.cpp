#include "core/window/LeadingDigits.h"

#include <array>
#include <cmath>

#include "core/model/StrictIeee.h"

namespace fpw {
namespace {

// The powers of ten from 10^-kLargestPower to 10^kLargestPower, each within an ulp.
constexpr int kLargestPower = 300;

const std::array<double, 2 * kLargestPower + 1>& PowersOfTen() {
  static const auto powers = [] {
    std::array<double, 2 * kLargestPower + 1> table{};
    for (int p = -kLargestPower; p <= kLargestPower; ++p) {
      table[p + kLargestPower] = std::pow(10.0, p);
    }
    return table;
  }();
  return powers;
}

// What follows the sixth digit must be this far from 0 and from 1, in units of the sixth
// digit. The scaled value, below 10^6, is off by less than 10^-9 of that unit (the power
// within an ulp, the product and the tenth within half an ulp each), and the rounding to 15
// digits moves it by at most 5 x 10^-10.
constexpr double kMargin = 1e-7;

}  // namespace

std::optional<LeadingDigits> QuickLeadingDigits(double x) {
  const double magnitude = std::fabs(x);
  if (!(magnitude > 0) || std::isinf(magnitude)) return std::nullopt;
  // Step 1: the exponent from the binary one, at most one too small.
  constexpr double kLog10Of2 = 0.30102999566398119521;
  int exponent = static_cast<int>(std::floor(std::ilogb(magnitude) * kLog10Of2));
  if (exponent < 5 - kLargestPower + 1 || exponent > kLargestPower + 5 - 1) return std::nullopt;
  // Step 2: the value scaled to [10^5, 10^6), the six digits before the point.
  double scaled = magnitude * PowersOfTen()[5 - exponent + kLargestPower];
  if (scaled >= 1e6) {
    scaled /= 10;
    ++exponent;
  }
  const double whole = std::floor(scaled);
  const double rest = scaled - whole;
  if (whole < 1e5 || whole >= 1e6 || rest < kMargin || rest > 1 - kMargin) return std::nullopt;
  return LeadingDigits{static_cast<int>(whole), exponent};
}

}  // namespace fpw
