#pragma once

#include <algorithm>
#include <cstdint>

#include "core/model/PatternFields.h"
#include "core/model/RoundBinary32.h"
#include "core/model/Rounding.h"

namespace fpw {

// A value rounded to a whole number: its magnitude, and whether the rounding changed it.
struct IntegralMagnitude {
  std::uint64_t magnitude = 0;
  bool inexact = false;
};

namespace integral_rounding_detail {

// The magnitude is worked in fixed point with this many bits below the units: a significand
// of 24 bits then takes up to 40 bits above them, so magnitudes below 2^32 fit in 64 bits.
constexpr int kFractionPlaces = 32;
// The exponent field of 2^32: from there on every magnitude is a whole number beyond every
// 32-bit integer.
constexpr int kFieldOfTwoTo32 = kBias + 32;
// The field whose last significand bit stands for 2^-kFractionPlaces; below it the magnitude
// is under 2^-8, which rounds as any nonzero magnitude below one half does.
constexpr int kFieldOfLastPlace = kBias + kFractionBits - kFractionPlaces;
constexpr int kLargestShift = kFieldOfTwoTo32 - 1 - kFieldOfLastPlace;
constexpr std::uint64_t kBeyondInt32 = std::uint64_t{1} << 33;

}  // namespace integral_rounding_detail

// The magnitude of a pattern rounded to an integer in the mode, a zero's as 0. Round to odd
// cuts the fraction off and sets the last bit when anything was cut, so that it gives the
// odd one of the two integers around an inexact value. Magnitudes of 2^32 and above, the
// infinities and the NaNs come out as 2^33, exact: beyond every 32-bit integer. One way for
// every pattern, its bounds chosen as values, as random patterns fall on either side of
// each of them.
//   2.5 near_even -> 2, inexact    2.5 near_maxMag -> 3    -2.5 min -> 3    -2.5 odd -> 3
//   4.5 odd -> 5, inexact          0.25 odd -> 1, inexact  4 odd -> 4
template <Rounding kRounding>
[[gnu::always_inline]] inline IntegralMagnitude RoundPatternToIntegral(std::uint32_t pattern) {
  namespace detail = integral_rounding_detail;
  const int field = static_cast<int>(ExponentField(pattern));
  const std::uint64_t significand = Fraction(pattern) | std::uint64_t{field != 0} << kFractionBits;
  // Step 1: the magnitude x 2^32, a subnormal's step being that of field 1; far below the
  // units only whether it is nonzero counts.
  const int left = std::max(field, 1) - detail::kFieldOfLastPlace;
  const std::uint64_t fixed = left < 0 ? std::uint64_t{significand != 0}
                                       : significand << std::min(left, detail::kLargestShift);
  // Step 2: the kernel's rounding of the units by the fraction below them.
  const std::uint64_t rest = fixed & ((std::uint64_t{1} << detail::kFractionPlaces) - 1);
  std::uint64_t kept = fixed >> detail::kFractionPlaces;
  kept += round_binary32_detail::RoundsAway<kRounding>(IsNegative(pattern), kept, rest,
                                                       detail::kFractionPlaces);
  if constexpr (kRounding == Rounding::kOdd) kept |= rest != 0;
  const bool beyond = field >= detail::kFieldOfTwoTo32;
  return {beyond ? detail::kBeyondInt32 : kept, !beyond && rest != 0};
}

}  // namespace fpw
