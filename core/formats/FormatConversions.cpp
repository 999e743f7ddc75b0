/*
 * Converts patterns between formats, to and from integers, and to integral values of the same
 * format. NaNs, infinities and zeros are answered first, because the rounding functions take
 * nonzero finite values. What remains is split into sign, exponent and significand and rounded
 * once, by RoundToInteger where an integer is wanted and by RoundToFormat where a format is. Range
 * checks come after the rounding, since rounding can carry a value over a limit or bring it back
 * inside.
 */
#include "core/formats/FormatConversions.h"

#include <bit>

#include "core/formats/FormatNaN.h"

namespace fpw {
namespace {

// Why a conversion to an integer is invalid; an infinity counts as above or below by its sign.
enum class Invalid { kNaN, kAbove, kBelow };

// The pattern for an invalid conversion. Under kX86 the cause does not matter: i32 gives 80000000
// and u32 FFFFFFFF. Otherwise the result saturates on the side of the cause, and a NaN gives 0
// under kArm and the largest integer under the remaining policies.
WideResult InvalidInteger(IntegerKind kind, Invalid why, IntOverflow policy) {
  if (policy == IntOverflow::kArm && why == Invalid::kNaN) return {0, kFlagInvalid};
  const std::uint64_t all_ones = kind.width == 64 ? ~std::uint64_t{0} : 0xFFFFFFFFu;
  if (kind.is_signed) {
    const std::uint64_t lowest = std::uint64_t{1} << (kind.width - 1);
    const bool low_end = policy == IntOverflow::kX86 || why == Invalid::kBelow;
    return {low_end ? lowest : lowest - 1, kFlagInvalid};
  }
  const bool low_end = policy != IntOverflow::kX86 && why == Invalid::kBelow;
  return {low_end ? 0 : all_ones, kFlagInvalid};
}

}  // namespace

WideResult ConvertFormat(const FormatLayout& from, const FormatLayout& to, std::uint64_t a,
                         const RoundingChoice& choice, const Platform& platform) {
  const bool flagless = from.eight_bit || to.eight_bit;
  const std::uint64_t sign = IsNegativeIn(from, a) ? to.sign : 0;
  if (IsNaNIn(from, a)) {
    const bool invalid = !flagless && IsSignallingIn(from, a);
    return {ConvertedNaN(from, to, platform, a), invalid ? kFlagInvalid : std::uint8_t{0}};
  }
  if (IsInfinityIn(from, a)) {
    if (to.eight_bit && choice.saturate) return {sign | to.largest_finite, 0};
    // An infinity field of 0 marks a format without infinities.
    return {sign | (to.infinity != 0 ? to.infinity : to.canonical_nan), 0};
  }
  if (IsZeroIn(from, a)) return {sign, 0};
  const FormatParts parts = UnpackIn(from, a);
  // The significand is exact, so there is no sticky part, and a subnormal source needs no special
  // step because RoundToFormat normalises it.
  WideResult result =
      RoundToFormat(to, {parts.negative, parts.exponent, Wide{parts.significand}, false}, choice);
  if (flagless) result.flags = 0;
  return result;
}

WideResult FloatToInteger(const FormatLayout& f, std::uint64_t a, IntegerKind kind,
                          Rounding rounding, const Platform& platform) {
  const IntOverflow policy = platform.int_overflow;
  if (IsNaNIn(f, a)) return InvalidInteger(kind, Invalid::kNaN, policy);
  // The sign is enough to name the side, as rounding never moves a value across zero.
  const Invalid out_of_range = IsNegativeIn(f, a) ? Invalid::kBelow : Invalid::kAbove;
  if (IsInfinityIn(f, a)) return InvalidInteger(kind, out_of_range, policy);
  if (IsZeroIn(f, a)) return {0, 0};
  const FormatParts parts = UnpackIn(f, a);
  const IntegralPart integral = RoundToInteger(parts, rounding);
  // Held in 128 bits because the u64 limit, 2^64, does not fit in 64.
  const Wide limit = Wide{1} << (kind.is_signed ? kind.width - 1 : kind.width);
  // A negative signed value may reach one further: for i32, -2^31 passes and 2^31 does not. For an
  // unsigned kind, -0.5 rounded to 0 passes and -1 fails.
  const bool in_range =
      kind.is_signed ? integral.magnitude < limit + Wide{parts.negative}
                     : integral.magnitude < limit && !(parts.negative && integral.magnitude != 0);
  if (!in_range) return InvalidInteger(kind, out_of_range, policy);
  const std::uint64_t mask = kind.width == 64 ? ~std::uint64_t{0} : 0xFFFFFFFFu;
  const auto magnitude = static_cast<std::uint64_t>(integral.magnitude);
  // Two's complement cut to the width: -1 as i32 gives FFFFFFFF.
  const std::uint64_t bits = (parts.negative ? 0 - magnitude : magnitude) & mask;
  const bool inexact = integral.inexact && platform.exact_conversions;
  return {bits, inexact ? kFlagInexact : std::uint8_t{0}};
}

WideResult IntegerToFloat(const FormatLayout& f, std::uint64_t a, IntegerKind kind,
                          const RoundingChoice& choice) {
  const std::uint64_t mask = kind.width == 64 ? ~std::uint64_t{0} : 0xFFFFFFFFu;
  const std::uint64_t bits = a & mask;
  const bool negative = kind.is_signed && (bits >> (kind.width - 1)) != 0;
  // The mask keeps the negation within the width, so i32 80000000 has magnitude 2^31.
  const std::uint64_t magnitude = negative ? (0 - bits) & mask : bits;
  // RoundToFormat needs a nonzero significand to find its leading 1.
  if (magnitude == 0) return {0, 0};
  WideResult result = RoundToFormat(f, {negative, 0, Wide{magnitude}, false}, choice);
  if (f.eight_bit) result.flags = 0;
  return result;
}

WideResult RoundToIntegralIn(const FormatLayout& f, std::uint64_t a, Rounding rounding,
                             const Platform& platform, bool signal_inexact) {
  if (IsNaNIn(f, a)) {
    const bool invalid = !f.eight_bit && IsSignallingIn(f, a);
    return {NaNResultIn(f, platform, {a, 0, 0}, 1), invalid ? kFlagInvalid : std::uint8_t{0}};
  }
  if (!IsFiniteIn(f, a) || IsZeroIn(f, a)) return {a, 0};
  const FormatParts parts = UnpackIn(f, a);
  if (parts.exponent >= 0) return {a, 0};  // a whole number already
  const IntegralPart integral = RoundToInteger(parts, rounding);
  const bool inexact = integral.inexact && signal_inexact && !f.eight_bit;
  const std::uint8_t flags = inexact ? kFlagInexact : std::uint8_t{0};
  // Zero cannot go through RoundToFormat, and the sign must survive: -0.25 rounded to 0 gives -0.
  if (integral.magnitude == 0) return {parts.negative ? f.sign : 0, flags};
  // The whole number is at most 2^(p-1), on the format's grid: the rounding is exact.
  const WideResult exact = RoundToFormat(f, {parts.negative, 0, integral.magnitude, false}, {});
  return {exact.pattern, flags};
}

}  // namespace fpw
