#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "core/model/ExceptionFlags.h"
#include "core/model/ExpectedResult.h"
#include "core/model/PatternFields.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"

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
// For example (significand, exponent, sticky -> pattern, flags):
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
ExpectedResult RoundBinary32(const UnroundedResult& value, Reading reading, Rounding rounding,
                             Tininess tininess);

// The same with the reading and the rounding fixed at compile time and the result packed,
// for the model's hot paths.
template <Reading kReading, Rounding kRounding>
PackedResult RoundBinary32Packed(const UnroundedResult& value, Tininess tininess);

// The ieee rounding for an operation that knows the binade of its result: `normalised` the
// significand with its leading 1 at bit 63 and any sticky fraction in bit 0, `field` the
// exponent field of its binade (binade + 127: above 254 for an overflow, 0 or below for
// the subnormal binades and beneath).
//   1.5 x 2^-149: 0xC000000000000000, field -22, near_even -> 00000002, 03
template <Rounding kRounding>
PackedResult RoundIeee(bool negative, int field, std::uint64_t normalised, Tininess tininess);

// Calls `f.template operator()<kRounding>()` with the rounding as a template argument.
template <typename Function>
decltype(auto) WithRounding(Rounding rounding, Function&& f) {
  switch (rounding) {
    case Rounding::kNearMaxMag:
      return f.template operator()<Rounding::kNearMaxMag>();
    case Rounding::kMinMag:
      return f.template operator()<Rounding::kMinMag>();
    case Rounding::kMin:
      return f.template operator()<Rounding::kMin>();
    case Rounding::kMax:
      return f.template operator()<Rounding::kMax>();
    case Rounding::kOdd:
      return f.template operator()<Rounding::kOdd>();
    case Rounding::kNearEven:
      break;
  }
  return f.template operator()<Rounding::kNearEven>();
}

namespace round_binary32_detail {

// 1 when the kept digits go up by one unit, else 0, given what was cut off below them
// (`rest`, below 2^cut) and the parity of the last kept digit. Round to odd never goes up: it
// marks a cut in the last digit instead. Arithmetic rather than comparisons, so that a
// compiler need not branch on random digits: rest + half carries into bit `cut` exactly
// when rest is half or more.
template <Rounding kRounding>
constexpr std::uint64_t RoundsAway(bool negative, std::uint64_t kept, std::uint64_t rest, int cut) {
  const std::uint64_t half = std::uint64_t{1} << (cut - 1);
  if constexpr (kRounding == Rounding::kNearEven) {
    return (rest + (half - 1) + (kept & 1)) >> cut;
  } else if constexpr (kRounding == Rounding::kNearMaxMag) {
    return (rest + half) >> cut;
  } else if constexpr (kRounding == Rounding::kMin) {
    return std::uint64_t{negative} & (rest != 0);
  } else if constexpr (kRounding == Rounding::kMax) {
    return std::uint64_t{!negative} & (rest != 0);
  } else {
    return 0;
  }
}

inline constexpr int kNormalCut = 63 - kFractionBits;  // bits below 24 kept from bit 63
inline constexpr int kLowestNormalBinade = 1 - kBias;  // ieee: 2^-126
inline constexpr int kLowestWorkbenchBinade = -kBias;  // workbench: 2^-127

// The significand with its leading 1 at bit 63 and the sticky fraction in bit 0, which lies
// far below every cut and says "something below half" as well as the fraction did; and
// the binade of the magnitude (2^binade <= magnitude < 2^(binade + 1)).
struct Normalised {
  std::uint64_t significand;
  int binade;
};

[[gnu::always_inline]] inline Normalised Normalise(const UnroundedResult& value) {
  const int leading_zeros = std::countl_zero(value.significand);
  return {value.significand << leading_zeros | std::uint64_t{value.sticky},
          value.exponent + 63 - leading_zeros};
}

// Round to nearest, up or down by the mode, or to odd, cutting `cut` bits (1 to 63).
// A carry out of 24 bits reaches 2^24 x step, which the encodings below turn into the
// next binade.
struct Cut {
  std::uint64_t kept;
  bool inexact;
};

template <Rounding kRounding>
[[gnu::always_inline]] inline Cut RoundCut(bool negative, std::uint64_t significand, int cut) {
  const std::uint64_t rest = significand & ((std::uint64_t{2} << (cut - 1)) - 1);
  std::uint64_t kept = significand >> cut;
  kept += RoundsAway<kRounding>(negative, kept, rest, cut);
  if constexpr (kRounding == Rounding::kOdd) kept |= rest != 0;
  return {kept, rest != 0};
}

// Kept digits 2^23 + f at the step of binade e make the magnitude (e + 127) << 23 | f,
// which is (e + 126) x 2^23 + kept, the exponent field carrying a rounding's overflow out
// of the fraction.
constexpr std::int64_t Encode(int field, std::uint64_t kept) {
  return std::int64_t{field - 1} * (std::int64_t{1} << kFractionBits) +
         static_cast<std::int64_t>(kept);
}

}  // namespace round_binary32_detail

namespace round_binary32_detail {

// A result of 2^-126 or more: rounding may carry into the next binade and overflow, which
// goes to the infinity where the mode rounds away from zero.
template <Rounding kRounding>
[[gnu::always_inline]] inline PackedResult RoundNormal(bool negative, int field,
                                                       std::uint64_t normalised) {
  const auto [kept, inexact] = RoundCut<kRounding>(negative, normalised, kNormalCut);
  const std::int64_t magnitude = Encode(field, kept);
  const bool overflow = magnitude >= kInfinity;
  const std::uint32_t overflow_magnitude =
      RoundsAway<kRounding>(negative, 1, 1, 1) != 0 ? kInfinity : kLargestFinite;
  const std::uint32_t sign = negative ? kSignBit : 0;
  const std::uint32_t pattern =
      sign | (overflow ? overflow_magnitude : static_cast<std::uint32_t>(magnitude));
  const unsigned flags =
      (overflow ? kFlagOverflow | kFlagInexact : 0u) | (inexact ? kFlagInexact : 0u);
  return PackedResult::Of(pattern, static_cast<std::uint8_t>(flags));
}

// A result in the binades from 2^-150 up to 2^-126, rounded onto the subnormal grid: a
// cut of 41 to 64 bits, where a cut of 64, all of the significand, takes it down one bit
// (its lowest joining the sticky bit) and cuts 63. Underflow when inexact and tiny.
template <Rounding kRounding>
PackedResult RoundSubnormal(bool negative, int binade, std::uint64_t normalised,
                            Tininess tininess) {
  const int below_normal = kLowestNormalBinade - binade;
  const int cut = kNormalCut + below_normal;
  const std::uint64_t halved = normalised >> 1 | (normalised & 1);
  const auto [kept, inexact] =
      RoundCut<kRounding>(negative, cut == 64 ? halved : normalised, std::min(cut, 63));
  // In field 0 the encoding gives the subnormal pattern kept, or 00800000 when rounding
  // reached 2^-126.
  const auto magnitude = static_cast<std::uint32_t>(Encode(1, kept));

  // Tiny: below 2^-126 before rounding; after rounding, the binade just below 2^-126
  // escapes by a carry out of its 24 bits, rounded with an unbounded exponent.
  bool tiny = true;
  if (tininess == Tininess::kAfterRounding && below_normal == 1) {
    constexpr std::uint64_t kAllOnes = (std::uint64_t{1} << (kFractionBits + 1)) - 1;
    tiny = !(normalised >> kNormalCut == kAllOnes &&
             RoundCut<kRounding>(negative, normalised, kNormalCut).kept > kAllOnes);
  }
  const unsigned flags = (inexact ? kFlagInexact : 0u) | (inexact && tiny ? kFlagUnderflow : 0u);
  return PackedResult::Of((negative ? kSignBit : 0) | magnitude, static_cast<std::uint8_t>(flags));
}

}  // namespace round_binary32_detail

// Step 1: a result in the normal binades below the largest, the usual one, stays finite
// and normal even where rounding carries into the next binade, and raises inexact alone.
// Step 2: below 2^-150, where only the sticky bit is left, the result is 0 or the smallest
// subnormal by the mode, chosen by a select beside the normal rounding: random operands of a
// product or quotient land there often and unpredictably, the subnormal binades above
// seldom.
template <Rounding kRounding>
[[gnu::always_inline]] inline PackedResult RoundIeee(bool negative, int field,
                                                     std::uint64_t normalised, Tininess tininess) {
  namespace detail = round_binary32_detail;
  const std::uint32_t sign = negative ? kSignBit : 0;
  constexpr int kLargestField = static_cast<int>(kFieldMask) - 1;  // the binade of 2^127
  if (static_cast<unsigned>(field - 1) < static_cast<unsigned>(kLargestField - 1)) {
    const auto [kept, inexact] =
        detail::RoundCut<kRounding>(negative, normalised, detail::kNormalCut);
    return PackedResult::Of(sign | static_cast<std::uint32_t>(detail::Encode(field, kept)),
                            inexact ? kFlagInexact : 0);
  }
  constexpr int kLowestSubnormalField = 1 - (kFractionBits + 1);  // binade -150
  if (field < 1 && field >= kLowestSubnormalField) {
    return detail::RoundSubnormal<kRounding>(negative, field - kBias, normalised, tininess);
  }
  const std::uint32_t below_subnormals =
      kRounding == Rounding::kOdd
          ? 1u
          : static_cast<std::uint32_t>(detail::RoundsAway<kRounding>(negative, 0, 1, 63));
  const PackedResult far_below =
      PackedResult::Of(sign | below_subnormals, kFlagInexact | kFlagUnderflow);
  const PackedResult normal = detail::RoundNormal<kRounding>(negative, field, normalised);
  return field >= 1 ? normal : far_below;
}

template <Reading kReading, Rounding kRounding>
[[gnu::always_inline]] inline PackedResult RoundBinary32Packed(const UnroundedResult& value,
                                                               Tininess tininess) {
  namespace detail = round_binary32_detail;
  const auto [normalised, binade] = detail::Normalise(value);
  if constexpr (kReading == Reading::kIeee) {
    return RoundIeee<kRounding>(value.negative, binade + kBias, normalised, tininess);
  } else {
    // The workbench reading: no subnormals, and no pattern outside its range.
    if (binade < detail::kLowestWorkbenchBinade) return PackedResult::NoPattern();
    const std::uint64_t kept =
        detail::RoundCut<kRounding>(value.negative, normalised, detail::kNormalCut).kept;
    const std::int64_t magnitude = detail::Encode(binade + kBias, kept);
    if (magnitude > kMagnitudeMask) return PackedResult::NoPattern();  // 2^129 or more
    return PackedResult::Of((value.negative ? kSignBit : 0) |
                            static_cast<std::uint32_t>(magnitude));
  }
}

}  // namespace fpw
