#include "core/model/Conversions.h"

#include <bit>

#include "core/model/BranchlessSelect.h"
#include "core/model/FloatParts.h"
#include "core/model/IntegralRounding.h"
#include "core/model/RoundBinary32.h"

namespace fpw {
namespace {

constexpr std::uint64_t kInt32Limit = std::uint64_t{1} << 31;  // one more than the largest
constexpr std::uint64_t kUint32Limit = std::uint64_t{1} << 32;
constexpr std::uint32_t kFieldOfTwoTo32 = kBias + 32;

// The integer an invalid conversion gives (it raises invalid alone), from the operand's
// sign and whether it is a NaN, in arithmetic rather than choices.
std::uint32_t InvalidInt32(bool nan, bool negative, IntOverflow policy) {
  const bool low_end = policy == IntOverflow::kX86 || (negative && !nan);
  const bool zero = policy == IntOverflow::kArm && nan;
  return (0x7FFFFFFFu + std::uint32_t{low_end}) & (std::uint32_t{zero} - 1);
}

std::uint32_t InvalidUint32(bool nan, bool negative, IntOverflow policy) {
  const bool low_end =
      (policy != IntOverflow::kX86 && negative && !nan) || (policy == IntOverflow::kArm && nan);
  return std::uint32_t{low_end} - 1;
}

std::uint8_t InexactFlag(bool inexact) { return static_cast<std::uint8_t>(kFlagInexact * inexact); }

// f2i and f2u signal inexact only on a platform whose conversions are exact.
std::uint8_t ConversionFlag(bool inexact, const Platform& platform) {
  return InexactFlag(inexact & platform.exact_conversions);
}

// The integer of a sign and a magnitude, two's complement when negative.
std::uint32_t WithSign(bool negative, std::uint32_t magnitude) {
  return (magnitude ^ (0u - std::uint32_t{negative})) + std::uint32_t{negative};
}

// A conversion to an integer. From 2^32 up, the infinities and the NaNs included, every
// pattern is invalid, and random patterns are so a third of the time: they leave first.
// The rest take one way: the rounded magnitude, then the integer or the invalid result
// chosen as values.
template <Rounding kRounding>
ExpectedResult ToInt32(std::uint32_t a, const Platform& platform) {
  if (ExponentField(a) >= kFieldOfTwoTo32) {
    return {InvalidInt32(IsIeeeNaN(a), IsNegative(a), platform.int_overflow), kFlagInvalid};
  }
  const IntegralMagnitude integral = RoundPatternToIntegral<kRounding>(a);
  const bool negative = IsNegative(a);
  const std::uint64_t limit = kInt32Limit - std::uint64_t{!negative};
  const bool valid = integral.magnitude <= limit;
  const std::uint32_t invalid = InvalidInt32(IsIeeeNaN(a), negative, platform.int_overflow);
  return {valid ? WithSign(negative, static_cast<std::uint32_t>(integral.magnitude)) : invalid,
          valid ? ConversionFlag(integral.inexact, platform) : kFlagInvalid};
}

template <Rounding kRounding>
ExpectedResult ToUint32(std::uint32_t a, const Platform& platform) {
  if (ExponentField(a) >= kFieldOfTwoTo32) {
    return {InvalidUint32(IsIeeeNaN(a), IsNegative(a), platform.int_overflow), kFlagInvalid};
  }
  const IntegralMagnitude integral = RoundPatternToIntegral<kRounding>(a);
  const bool negative = IsNegative(a);
  // Below zero only a magnitude that rounds to 0 converts.
  const std::uint64_t limit = BranchlessSelect(negative, std::uint64_t{0}, kUint32Limit - 1);
  const bool valid = integral.magnitude <= limit;
  const std::uint32_t invalid = InvalidUint32(IsIeeeNaN(a), negative, platform.int_overflow);
  return {valid ? static_cast<std::uint32_t>(integral.magnitude) : invalid,
          valid ? ConversionFlag(integral.inexact, platform) : kFlagInvalid};
}

// A whole number is 0 or at least 1 and below 2^32, so its binary32 is a normal number or
// zero: never tiny, never too large, rounded at the normal cut.
template <Rounding kRounding>
ExpectedResult MagnitudeToFloat(bool negative, std::uint32_t magnitude) {
  namespace detail = round_binary32_detail;
  const int leading_zeros = std::countl_zero(magnitude);  // 32 for 0
  const std::uint64_t normalised = std::uint64_t{magnitude} << 32 << leading_zeros;
  const auto [kept, inexact] =
      detail::RoundCut<kRounding>(negative, normalised, detail::kNormalCut);
  const auto encoded = static_cast<std::uint32_t>(detail::Encode(kBias + 31 - leading_zeros, kept));
  return {(negative ? kSignBit : 0) | BranchlessSelect(magnitude == 0, 0u, encoded),
          InexactFlag(inexact)};
}

// rint: every magnitude from 2^23 up is whole, as are the infinities and zeros; below, the
// whole number is at most 2^23 and so a binary32 as it stands, moved back to its binade.
template <Rounding kRounding>
ExpectedResult RoundToIntegralIn(std::uint32_t a) {
  if (IsIeeeNaN(a)) [[unlikely]] {
    return {kDefaultNaN, IsSignallingNaN(a) ? kFlagInvalid : std::uint8_t{0}};
  }
  const IntegralMagnitude integral = RoundPatternToIntegral<kRounding>(a);
  const auto whole_number = static_cast<std::uint32_t>(integral.magnitude);
  const int leading_zeros = std::countl_zero(whole_number);  // 32 for 0
  // The leading 1 at bit 23, which the encoding adds into the exponent field.
  const auto significand =
      static_cast<std::uint32_t>(std::uint64_t{whole_number} << leading_zeros >> 8);
  const auto encoded = static_cast<std::uint32_t>(
      round_binary32_detail::Encode(kBias + 31 - leading_zeros, significand));
  const bool as_it_stands = ExponentField(a) >= kBias + kFractionBits;
  const std::uint32_t sign = a & kSignBit;
  return {
      BranchlessSelect(as_it_stands, a, sign | BranchlessSelect(whole_number == 0, 0u, encoded)),
      BranchlessSelect(as_it_stands, std::uint8_t{0}, InexactFlag(integral.inexact))};
}

}  // namespace

ExpectedResult FloatToInt32(std::uint32_t a, Rounding rounding, const Platform& platform) {
  return WithRounding(rounding,
                      [&]<Rounding kRounding>() { return ToInt32<kRounding>(a, platform); });
}

ExpectedResult FloatToUint32(std::uint32_t a, Rounding rounding, const Platform& platform) {
  return WithRounding(rounding,
                      [&]<Rounding kRounding>() { return ToUint32<kRounding>(a, platform); });
}

ExpectedResult Int32ToFloat(std::uint32_t a, Rounding rounding) {
  return WithRounding(rounding, [&]<Rounding kRounding>() {
    return MagnitudeToFloat<kRounding>(IsNegative(a), WithSign(IsNegative(a), a));
  });
}

ExpectedResult Uint32ToFloat(std::uint32_t a, Rounding rounding) {
  return WithRounding(rounding,
                      [&]<Rounding kRounding>() { return MagnitudeToFloat<kRounding>(false, a); });
}

ExpectedResult RoundToIntegralValue(std::uint32_t a, Rounding rounding) {
  return WithRounding(rounding,
                      [&]<Rounding kRounding>() { return RoundToIntegralIn<kRounding>(a); });
}

ExpectedResult NearbyIntegralValue(std::uint32_t a, Rounding rounding) {
  ExpectedResult result = RoundToIntegralValue(a, rounding);
  result.flags &= static_cast<std::uint8_t>(~kFlagInexact);
  return result;
}

}  // namespace fpw
