#include "core/IntegralRounding.h"

#include <algorithm>

#include "core/RoundBinary32.h"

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
  // The kernel's rule for the last kept digit; odd never rounds away from zero, and here
  // does not mark the cut either.
  const int cut = std::min(-parts.exponent, kLargestCut);
  const std::uint64_t kept = parts.significand >> cut;
  const std::uint64_t rest = parts.significand & ((std::uint64_t{1} << cut) - 1);
  const std::uint64_t away = WithRounding(rounding, [&]<Rounding kRounding>() {
    return round_binary32_detail::RoundsAway<kRounding>(parts.negative, kept, rest, cut);
  });
  return {kept + away, rest != 0};
}

}  // namespace fpw
