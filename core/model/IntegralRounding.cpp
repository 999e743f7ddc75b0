#include "core/model/IntegralRounding.h"

#include <algorithm>

#include "core/model/RoundBinary32.h"

namespace fpw {
namespace {

// Shifting a 24-bit significand up by this much reaches 2^33 at least.
constexpr int kLargestShift = 10;
// Shifted down by more than 24 bits, a 24-bit significand is below one half.
constexpr int kLargestCut = 25;

}  // namespace

IntegralMagnitude RoundToIntegral(const FloatParts& parts, Rounding rounding) {
  if (parts.exponent >= 0) {
    return {std::uint64_t{parts.significand} << std::min(parts.exponent, kLargestShift), false};
  }
  // The kernel's cut, odd included.
  const int cut = std::min(-parts.exponent, kLargestCut);
  const round_binary32_detail::Cut rounded = WithRounding(rounding, [&]<Rounding kRounding>() {
    return round_binary32_detail::RoundCut<kRounding>(parts.negative, parts.significand, cut);
  });
  return {rounded.kept, rounded.inexact};
}

}  // namespace fpw
