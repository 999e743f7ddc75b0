#pragma once

#include <bit>
#include <cstdint>

#include "core/ExceptionFlags.h"
#include "core/ExpectedResult.h"
#include "core/PatternFields.h"
#include "core/Verdict.h"

namespace fpw {

// A nonzero finite result before rounding, with its sign: (significand + s) x 2^exponent,
// where s is 0 without `sticky` and lies strictly between 0 and 1 with it (the part of
// the exact result below the significand's last bit, such as a division's remainder).
struct UnroundedResult {
  bool negative = false;
  int exponent = 0;
  std::uint64_t significand = 0;  // not 0
  bool sticky = false;
};

// The result rounded to a binary32 pattern in `rounding`, with the flags it raises.
//   ieee: 24 significant bits, with gradual underflow onto the grid of 2^-149.
//     inexact   whenever the rounded value differs from the exact one;
//     overflow  (with inexact) when rounding with an unbounded exponent reaches 2^128:
//               the infinity in near_even and near_maxMag, and in min below zero and max
//               above it; the largest finite magnitude in the others;
//     underflow when the result is tiny and inexact, tiny meaning below 2^-126 exactly
//               (kBeforeRounding) or once rounded to 24 bits with an unbounded exponent
//               (kAfterRounding). An exact subnormal raises nothing.
//   workbench: 24 significant bits for magnitudes from 2^-127 up to, not including, 2^129;
//     nothing for an exact magnitude below 2^-127, even one that would round up to it,
//     and nothing for a result that rounds to 2^129 or more. The flags are 0.
// Worked examples (significand, exponent, sticky -> pattern, flags):
//   0x800000, -23         1.0 exactly                           -> 3F800000, 00
//   0x1000001, -24        1 + 2^-24, a tie between 1 and 1+2^-23
//                           near_even, minMag, min              -> 3F800000, 01
//                           near_maxMag, max, odd               -> 3F800001, 01
//   0x1000001, -24, sticky  just above that tie: near_even      -> 3F800001, 01
//   0x3, -150             1.5 x 2^-149: near_even               -> 00000002, 03
//                           odd                                 -> 00000001, 03
//   0x4, -151             2^-149, an exact subnormal            -> 00000001, 00
//   0x1FFFFFF, -151       (2^24 - 1/2) x 2^-150, below 2^-126:
//                           near_even -> 00800000, 01 after (24 bits with an unbounded
//                           exponent give 2^-126, not tiny), 03 before
//   0x7FFFFF, -149        the largest subnormal, exactly        -> 007FFFFF, 00
//   0xFFFFFF, 105         2^129 - 2^105: near_even              -> 7F800000, 05
//                           minMag, odd, min                    -> 7F7FFFFF, 05
//                           workbench near_even -> 7FFFFFFF, 00; 0x1FFFFFF, 104 rounds
//                           to 2^129 there and has no pattern
inline ExpectedResult RoundBinary32(const UnroundedResult& value, Reading reading,
                                    Rounding rounding, Tininess tininess);

namespace round_binary32_detail {

// Whether the kept digits go up by one unit, given what was cut off below them
// (`rest`) against half a unit, and the parity of the last kept digit. Round to odd
// never goes up: it marks a cut in the last digit instead.
inline bool RoundsAway(Rounding rounding, bool negative, std::uint64_t kept, std::uint64_t rest,
                       std::uint64_t half) {
  switch (rounding) {
    case Rounding::kNearEven:
      return rest > half || (rest == half && (kept & 1) != 0);
    case Rounding::kNearMaxMag:
      return rest >= half;
    case Rounding::kMin:
      return negative && rest != 0;
    case Rounding::kMax:
      return !negative && rest != 0;
    case Rounding::kMinMag:
    case Rounding::kOdd:
      break;
  }
  return false;
}

// Whether an overflow goes to the infinity rather than to the largest finite magnitude.
inline bool OverflowsToInfinity(Rounding rounding, bool negative) {
  return RoundsAway(rounding, negative, 1, 1, 1);
}

inline constexpr int kTopBit = 62;  // where the leading 1 stands; bit 63 takes the carry
inline constexpr int kNormalCut = kTopBit - kFractionBits;  // bits cut below 24 kept
inline constexpr int kLowestNormalBinade = 1 - kBias;       // ieee: 2^-126
inline constexpr int kLowestWorkbenchBinade = -kBias;       // workbench: 2^-127

}  // namespace round_binary32_detail

inline ExpectedResult RoundBinary32(const UnroundedResult& value, Reading reading,
                                    Rounding rounding, Tininess tininess) {
  namespace detail = round_binary32_detail;
  const bool ieee = reading == Reading::kIeee;

  // Step 1: the leading 1 moved to bit 62. The sticky fraction, and a bit shifted out when
  // the significand fills all 64, join bit 0: every cut below lies far above it, and a 1
  // there says "something below half" as well as the fraction did.
  const int leading_zeros = std::countl_zero(value.significand);
  const int binade = value.exponent + 63 - leading_zeros;  // 2^binade <= magnitude
  std::uint64_t significand = leading_zeros == 0 ? value.significand >> 1 | (value.significand & 1)
                                                 : value.significand << (leading_zeros - 1);
  if (value.sticky) significand |= 1;
  if (!ieee && binade < detail::kLowestWorkbenchBinade) return {};

  // Step 2: how many bits are cut: those below 24 significant bits, and in the ieee
  // reading those below 2^-149. Beyond 63 only the sticky bit is left, below half.
  int cut = detail::kNormalCut;
  int kept_binade = binade;  // the binade whose step the kept digits count
  if (ieee && binade < detail::kLowestNormalBinade) {
    cut += detail::kLowestNormalBinade - binade;
    kept_binade = detail::kLowestNormalBinade;
    if (cut > 63) {
      cut = 63;
      significand = 1;
    }
  }

  // Step 3: round. A carry out of 24 bits reaches 2^24 x step, which the encoding below
  // turns into the next binade.
  const std::uint64_t half = std::uint64_t{1} << (cut - 1);
  const std::uint64_t rest = significand & ((half << 1) - 1);
  std::uint64_t kept = significand >> cut;
  if (detail::RoundsAway(rounding, value.negative, kept, rest, half)) ++kept;
  if (rounding == Rounding::kOdd && rest != 0) kept |= 1;

  // Step 4: encode. Kept digits 2^23 + f at the step of binade e make the magnitude
  // (e + 127) << 23 | f, which is (e + 126) x 2^23 + kept; in the subnormal binades the
  // same sum gives the subnormal pattern kept, or 00800000 when rounding reached 2^-126.
  const std::int64_t magnitude =
      std::int64_t{kept_binade + kBias - 1} * (std::int64_t{1} << kFractionBits) +
      static_cast<std::int64_t>(kept);
  const std::uint32_t sign = value.negative ? kSignBit : 0;
  if (!ieee) {
    if (magnitude > kMagnitudeMask) return {};  // 2^129 or more
    return {sign | static_cast<std::uint32_t>(magnitude), 0};
  }
  if (magnitude >= kInfinity) {
    const bool to_infinity = detail::OverflowsToInfinity(rounding, value.negative);
    return {sign | (to_infinity ? kInfinity : kLargestFinite), kFlagOverflow | kFlagInexact};
  }
  if (rest == 0) return {sign | static_cast<std::uint32_t>(magnitude), 0};

  // Step 5: tininess. After rounding, only the binade just below 2^-126 can escape it:
  // by a carry out of its 24 bits, rounded with an unbounded exponent.
  bool tiny = binade < detail::kLowestNormalBinade;
  if (tiny && tininess == Tininess::kAfterRounding && binade == detail::kLowestNormalBinade - 1) {
    constexpr std::uint64_t kAllOnes = (std::uint64_t{1} << (kFractionBits + 1)) - 1;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << (detail::kNormalCut - 1);
    const std::uint64_t kept24 = significand >> detail::kNormalCut;
    const std::uint64_t rest24 = significand & ((kHalf << 1) - 1);
    tiny = !(kept24 == kAllOnes &&
             detail::RoundsAway(rounding, value.negative, kept24, rest24, kHalf));
  }
  return {sign | static_cast<std::uint32_t>(magnitude),
          static_cast<std::uint8_t>(kFlagInexact | (tiny ? kFlagUnderflow : 0))};
}

}  // namespace fpw
