#pragma once

#include <cstdint>

#include "core/model/ArithmeticParts.h"
#include "core/model/RoundBinary32.h"

namespace fpw::expected_result_detail {

// a x b for a reading and a rounding; core/model/ArithmeticParts.h says why it is written
// as it is.

// The product of any operands but two normal numbers of the ieee reading; out of line, so
// that the way for those, nearly every random case, stays short and straight.
template <Reading kReading, Rounding kRounding>
[[gnu::noinline]] PackedResult ProductOfOthers(std::uint32_t a, std::uint32_t b,
                                               Tininess tininess) {
  const bool negative = IsNegative(a ^ b);
  if constexpr (kReading == Reading::kIeee) {
    const std::uint32_t magnitude_a = a & kMagnitudeMask;
    const std::uint32_t magnitude_b = b & kMagnitudeMask;
    if (magnitude_a >= kInfinity || magnitude_b >= kInfinity) {
      if (IsIeeeNaN(a) || IsIeeeNaN(b)) return NaNResult(a, b);
      if (magnitude_a == 0 || magnitude_b == 0) return kInvalid;  // 0 x inf
      return PackedResult::Of(SignOf(negative) | kInfinity);
    }
    if (magnitude_a == 0 || magnitude_b == 0) return PackedResult::Of(SignOf(negative));
  }
  const FiniteOperand x = DecodeFinite(a, kReading);
  const FiniteOperand y = DecodeFinite(b, kReading);
  return RoundBinary32Packed<kReading, kRounding>(
      {negative, x.exponent + y.exponent,
       std::uint64_t{x.significand} * std::uint64_t{y.significand}, false},
      tininess);
}

template <Reading kReading, Rounding kRounding>
PackedResult Product(std::uint32_t a, std::uint32_t b, Tininess tininess) {
  if (kReading != Reading::kIeee || !BothNormal(a, b)) {
    return ProductOfOthers<kReading, kRounding>(a, b, tininess);
  }
  // Two significands of 24 bits: the product is exact in 48, in [2^46, 2^48), and its top bit
  // says which binade.
  const std::uint64_t product = std::uint64_t{Fraction(a) | (kFractionMask + 1)} *
                                std::uint64_t{Fraction(b) | (kFractionMask + 1)};
  const int top = static_cast<int>(product >> 47);
  const int field =
      static_cast<int>(ExponentField(a)) + static_cast<int>(ExponentField(b)) - kBias + top;
  return RoundIeee<kRounding>(IsNegative(a ^ b), field, product << (17 - top), tininess);
}

}  // namespace fpw::expected_result_detail
