#include "core/model/Conversions.h"

#include <bit>

#include "core/model/BranchlessSelect.h"
#include "core/model/FloatParts.h"
#include "core/model/IntegralRounding.h"
#include "core/model/RoundBinary32.h"

namespace fpw {
namespace {

using conversions_detail::InexactFlag;
using conversions_detail::WithSign;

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
