#pragma once

#include <cstdint>

#include "core/model/BranchlessSelect.h"
#include "core/model/ExceptionFlags.h"
#include "core/model/ExpectedResult.h"
#include "core/model/IntegralRounding.h"
#include "core/model/PatternFields.h"
#include "core/model/Platform.h"
#include "core/model/Rounding.h"

namespace fpw {

// f2i and f2u: an ieee pattern rounded to an int32 or uint32 in the mode (odd: the odd one
// of the two integers around an inexact value), raising inexact when the rounding changed
// the value and the platform's conversions are exact. A negative value that rounds to 0
// converts to an unsigned 0; one that rounds to -1, as every negative fraction in odd, is
// invalid. An invalid conversion gives what the platform's int_overflow says.
//   f2i 3FC00000 (1.5) near_even -> 00000002, inexact     f2i CF000000 (-2^31) -> 80000000
//   f2u BF000000 (-0.5) near_even -> 00000000, inexact    f2u BF800000 (-1) -> invalid
//   f2i 3E800000 (0.25) odd -> 00000001, inexact          f2u BE800000 (-0.25) odd -> invalid
//
// Inline, the mode's carry read from a table rather than chosen by a jump on the mode: the
// call, the jump and a result passed back through memory cost more than the conversion.
inline ExpectedResult FloatToInt32(std::uint32_t a, Rounding rounding, const Platform& platform);
inline ExpectedResult FloatToUint32(std::uint32_t a, Rounding rounding, const Platform& platform);

// i2f and u2f: a 32-bit integer rounded to binary32 (never tiny).
//   i2f FFFFFFFF (-1) -> BF800000     u2f FFFFFFFF near_even -> 4F800000, inexact
ExpectedResult Int32ToFloat(std::uint32_t a, Rounding rounding);
ExpectedResult Uint32ToFloat(std::uint32_t a, Rounding rounding);

// rint (IEEE 754 roundToIntegralExact): an ieee pattern rounded to an integral value in the
// mode (odd as for f2i), keeping its sign (a negative value rounding to zero gives -0),
// raising inexact when it changed. A NaN gives 7FC00000.
//   rint 3FC00000 (1.5) near_even -> 40000000, inexact   rint BE800000 (-0.25) -> 80000000
//   rint 3C072C85 odd -> 3F800000, inexact
ExpectedResult RoundToIntegralValue(std::uint32_t a, Rounding rounding);

// nearbyint (roundToIntegral): the same, never raising inexact.
//   nearbyint 3FC00000 (1.5) near_even -> 40000000, no flags
ExpectedResult NearbyIntegralValue(std::uint32_t a, Rounding rounding);

namespace conversions_detail {

inline constexpr std::uint64_t kInt32Limit = std::uint64_t{1} << 31;  // one more than the largest
inline constexpr std::uint64_t kUint32Limit = std::uint64_t{1} << 32;

// The integer an invalid conversion gives (it raises invalid alone), from the operand's
// sign and whether it is a NaN, in arithmetic rather than choices.
constexpr std::uint32_t InvalidInt32(bool nan, bool negative, IntOverflow policy) {
  const bool low_end = policy == IntOverflow::kX86 || (negative && !nan);
  const bool zero = policy == IntOverflow::kArm && nan;
  return (0x7FFFFFFFu + std::uint32_t{low_end}) & (std::uint32_t{zero} - 1);
}

constexpr std::uint32_t InvalidUint32(bool nan, bool negative, IntOverflow policy) {
  const bool low_end =
      (policy != IntOverflow::kX86 && negative && !nan) || (policy == IntOverflow::kArm && nan);
  return std::uint32_t{low_end} - 1;
}

constexpr std::uint8_t InexactFlag(bool inexact) {
  return static_cast<std::uint8_t>(kFlagInexact * inexact);
}

// f2i and f2u signal inexact only on a platform whose conversions are exact.
constexpr std::uint8_t ConversionFlag(bool inexact, const Platform& platform) {
  return InexactFlag(inexact & platform.exact_conversions);
}

// The integer of a sign and a magnitude, two's complement when negative.
constexpr std::uint32_t WithSign(bool negative, std::uint32_t magnitude) {
  return (magnitude ^ (0u - std::uint32_t{negative})) + std::uint32_t{negative};
}

}  // namespace conversions_detail

// The rounded magnitude, then the integer or the invalid result chosen as values. From 2^32
// up, the infinities and the NaNs included, the magnitude is beyond every limit.
inline ExpectedResult FloatToInt32(std::uint32_t a, Rounding rounding, const Platform& platform) {
  namespace detail = conversions_detail;
  const IntegralMagnitude integral = RoundPatternToIntegral(a, rounding);
  const bool negative = IsNegative(a);
  const std::uint64_t limit = detail::kInt32Limit - std::uint64_t{!negative};
  const bool valid = integral.magnitude <= limit;
  const std::uint32_t invalid = detail::InvalidInt32(IsIeeeNaN(a), negative, platform.int_overflow);
  return {
      valid ? detail::WithSign(negative, static_cast<std::uint32_t>(integral.magnitude)) : invalid,
      valid ? detail::ConversionFlag(integral.inexact, platform) : kFlagInvalid};
}

inline ExpectedResult FloatToUint32(std::uint32_t a, Rounding rounding, const Platform& platform) {
  namespace detail = conversions_detail;
  const IntegralMagnitude integral = RoundPatternToIntegral(a, rounding);
  const bool negative = IsNegative(a);
  // Below zero only a magnitude that rounds to 0 converts.
  const std::uint64_t limit =
      BranchlessSelect(negative, std::uint64_t{0}, detail::kUint32Limit - 1);
  const bool valid = integral.magnitude <= limit;
  const std::uint32_t invalid =
      detail::InvalidUint32(IsIeeeNaN(a), negative, platform.int_overflow);
  return {valid ? static_cast<std::uint32_t>(integral.magnitude) : invalid,
          valid ? detail::ConversionFlag(integral.inexact, platform) : kFlagInvalid};
}

}  // namespace fpw
