#include "core/model/Conversions.h"

#include <bit>

#include "core/model/FloatParts.h"
#include "core/model/IntegralRounding.h"
#include "core/model/RoundBinary32.h"

namespace fpw {
namespace {

constexpr std::uint64_t kInt32Limit = std::uint64_t{1} << 31;  // one more than the largest
constexpr std::uint64_t kUint32Limit = std::uint64_t{1} << 32;

enum class Invalid { kNaN, kAbove, kBelow };

ExpectedResult InvalidInt32(Invalid why, IntOverflow policy) {
  if (policy == IntOverflow::kArm && why == Invalid::kNaN) return {0, kFlagInvalid};
  const bool low_end = policy == IntOverflow::kX86 || why == Invalid::kBelow;
  return {low_end ? 0x80000000u : 0x7FFFFFFFu, kFlagInvalid};
}

ExpectedResult InvalidUint32(Invalid why, IntOverflow policy) {
  if (policy == IntOverflow::kArm && why == Invalid::kNaN) return {0, kFlagInvalid};
  const bool low_end = policy != IntOverflow::kX86 && why == Invalid::kBelow;
  return {low_end ? 0u : 0xFFFFFFFFu, kFlagInvalid};
}

std::uint8_t InexactFlag(bool inexact) { return inexact ? kFlagInexact : std::uint8_t{0}; }

// f2i and f2u signal inexact only on a platform whose conversions are exact.
std::uint8_t ConversionFlag(bool inexact, const Platform& platform) {
  return InexactFlag(inexact && platform.exact_conversions);
}

// A whole number is 0 or at least 1, so its binary32 is never tiny under either setting.
ExpectedResult MagnitudeToFloat(bool negative, std::uint32_t magnitude, Rounding rounding) {
  if (magnitude == 0) return {0, 0};
  const int leading_zeros = std::countl_zero(std::uint64_t{magnitude});
  const std::uint64_t normalised = std::uint64_t{magnitude} << leading_zeros;
  const int field = 63 - leading_zeros + kBias;
  return WithRounding(rounding,
                      [&]<Rounding kRounding>() {
                        return RoundIeee<kRounding>(negative, field, normalised,
                                                    Tininess::kAfterRounding);
                      })
      .Unpacked();
}

}  // namespace

ExpectedResult FloatToInt32(std::uint32_t a, Rounding rounding, const Platform& platform) {
  const IntOverflow policy = platform.int_overflow;
  if (IsIeeeNaN(a)) return InvalidInt32(Invalid::kNaN, policy);
  const Invalid out_of_range = IsNegative(a) ? Invalid::kBelow : Invalid::kAbove;
  if (IsInfinityPattern(a)) return InvalidInt32(out_of_range, policy);
  if (IsZeroPattern(a)) return {0, 0};
  const FloatParts parts = UnpackNonzeroFinite(a);
  const IntegralMagnitude integral = RoundToIntegral(parts, rounding);
  const std::uint64_t limit = parts.negative ? kInt32Limit : kInt32Limit - 1;
  if (integral.magnitude > limit) return InvalidInt32(out_of_range, policy);
  const auto magnitude = static_cast<std::uint32_t>(integral.magnitude);
  return {parts.negative ? 0u - magnitude : magnitude, ConversionFlag(integral.inexact, platform)};
}

ExpectedResult FloatToUint32(std::uint32_t a, Rounding rounding, const Platform& platform) {
  const IntOverflow policy = platform.int_overflow;
  if (IsIeeeNaN(a)) return InvalidUint32(Invalid::kNaN, policy);
  const Invalid out_of_range = IsNegative(a) ? Invalid::kBelow : Invalid::kAbove;
  if (IsInfinityPattern(a)) return InvalidUint32(out_of_range, policy);
  if (IsZeroPattern(a)) return {0, 0};
  const FloatParts parts = UnpackNonzeroFinite(a);
  const IntegralMagnitude integral = RoundToIntegral(parts, rounding);
  if (integral.magnitude >= kUint32Limit || (parts.negative && integral.magnitude != 0)) {
    return InvalidUint32(out_of_range, policy);
  }
  return {static_cast<std::uint32_t>(integral.magnitude),
          ConversionFlag(integral.inexact, platform)};
}

ExpectedResult Int32ToFloat(std::uint32_t a, Rounding rounding) {
  return MagnitudeToFloat(IsNegative(a), IsNegative(a) ? 0u - a : a, rounding);
}

ExpectedResult Uint32ToFloat(std::uint32_t a, Rounding rounding) {
  return MagnitudeToFloat(false, a, rounding);
}

ExpectedResult RoundToIntegralValue(std::uint32_t a, Rounding rounding) {
  if (IsIeeeNaN(a)) return {kDefaultNaN, IsSignallingNaN(a) ? kFlagInvalid : std::uint8_t{0}};
  // From 2^23 up every binary32 is a whole number; so are the infinities and zeros.
  if (!IsFinitePattern(a) || ExponentField(a) >= kBias + kFractionBits || IsZeroPattern(a)) {
    return {a, 0};
  }
  const FloatParts parts = UnpackNonzeroFinite(a);
  const IntegralMagnitude integral = RoundToIntegral(parts, rounding);
  // The whole number is at most 2^23, so it is a binary32 as it stands.
  return {PackExact(parts.negative, integral.magnitude, 0), InexactFlag(integral.inexact)};
}

ExpectedResult NearbyIntegralValue(std::uint32_t a, Rounding rounding) {
  ExpectedResult result = RoundToIntegralValue(a, rounding);
  result.flags &= static_cast<std::uint8_t>(~kFlagInexact);
  return result;
}

}  // namespace fpw
