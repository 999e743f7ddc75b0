#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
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

// Step 1 of the rounding: the magnitude x 2^kFractionPlaces, a subnormal's step being that
// of field 1; far below the units only whether it is nonzero counts.
[[gnu::always_inline]] inline std::uint64_t FixedPointMagnitude(std::uint32_t pattern) {
  const int field = static_cast<int>(ExponentField(pattern));
  const std::uint64_t significand = Fraction(pattern) | std::uint64_t{field != 0} << kFractionBits;
  const int left = std::max(field, 1) - kFieldOfLastPlace;
  return left < 0 ? std::uint64_t{significand != 0} : significand << std::min(left, kLargestShift);
}

// What a mode adds to the fraction below the units, by the sign, so that the sum carries
// into the units exactly when the mode rounds up: a tie to even adds one more where the
// units are odd, and odd sets the last unit where anything was cut.
struct UnitCarry {
  std::array<std::uint64_t, 2> added;  // for a positive and a negative value
  std::uint64_t ties_to_even;          // 1 or 0, ANDed with the units
  std::uint64_t odd;                   // 1 or 0
};

constexpr UnitCarry UnitCarryOf(Rounding rounding) {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << (kFractionPlaces - 1);
  constexpr std::uint64_t kAll = (std::uint64_t{1} << kFractionPlaces) - 1;
  switch (rounding) {
    case Rounding::kNearEven:
      return {{kHalf - 1, kHalf - 1}, 1, 0};
    case Rounding::kNearMaxMag:
      return {{kHalf, kHalf}, 0, 0};
    case Rounding::kMin:
      return {{0, kAll}, 0, 0};
    case Rounding::kMax:
      return {{kAll, 0}, 0, 0};
    case Rounding::kOdd:
      return {{0, 0}, 0, 1};
    case Rounding::kMinMag:
      break;
  }
  return {{0, 0}, 0, 0};
}

// The carries by rounding, in the order of kRoundings, read rather than chosen so that a
// conversion takes one way in every mode.
inline constexpr std::array<UnitCarry, kRoundings.size()> kUnitCarries = [] {
  std::array<UnitCarry, kRoundings.size()> carries{};
  for (std::size_t i = 0; i < carries.size(); ++i) carries[i] = UnitCarryOf(kRoundings[i]);
  return carries;
}();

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
  const std::uint64_t fixed = detail::FixedPointMagnitude(pattern);
  // Step 2: the kernel's rounding of the units by the fraction below them.
  const std::uint64_t rest = fixed & ((std::uint64_t{1} << detail::kFractionPlaces) - 1);
  std::uint64_t kept = fixed >> detail::kFractionPlaces;
  kept += round_binary32_detail::RoundsAway<kRounding>(IsNegative(pattern), kept, rest,
                                                       detail::kFractionPlaces);
  if constexpr (kRounding == Rounding::kOdd) kept |= rest != 0;
  const bool beyond = static_cast<int>(ExponentField(pattern)) >= detail::kFieldOfTwoTo32;
  return {beyond ? detail::kBeyondInt32 : kept, !beyond && rest != 0};
}

// The same with the mode as a value: one way for every mode, the mode's carry read from a
// table, for the conversions that a run calls inline.
[[gnu::always_inline]] inline IntegralMagnitude RoundPatternToIntegral(std::uint32_t pattern,
                                                                       Rounding rounding) {
  namespace detail = integral_rounding_detail;
  const detail::UnitCarry& carry = detail::kUnitCarries[static_cast<std::size_t>(rounding)];
  const std::uint64_t fixed = detail::FixedPointMagnitude(pattern);
  const std::uint64_t rest = fixed & ((std::uint64_t{1} << detail::kFractionPlaces) - 1);
  std::uint64_t kept = fixed >> detail::kFractionPlaces;
  kept += (rest + carry.added[IsNegative(pattern)] + (kept & carry.ties_to_even)) >>
          detail::kFractionPlaces;
  kept |= carry.odd & std::uint64_t{rest != 0};
  const bool beyond = static_cast<int>(ExponentField(pattern)) >= detail::kFieldOfTwoTo32;
  return {beyond ? detail::kBeyondInt32 : kept, !beyond && rest != 0};
}

}  // namespace fpw
