#pragma once

#include <bit>
#include <cstdint>

#include "core/model/ArithmeticParts.h"
#include "core/model/RoundBinary32.h"

namespace fpw::expected_result_detail {

// a / b for a reading and a rounding; core/model/ArithmeticParts.h says why it is written
// as it is.

// The quotient of significands in [2^23, 2^24), the dividend's moved up by 26 bits: 26 or 27
// significant bits, two more than rounding needs, and the remainder as the sticky fraction.
// (A short quotient is a quick division.)
constexpr int kQuotientShift = 26;

struct SignificandQuotient {
  std::uint64_t quotient;
  bool sticky;
};

inline SignificandQuotient DivideSignificands(std::uint32_t x_significand,
                                              std::uint32_t y_significand) {
  const std::uint64_t dividend = std::uint64_t{x_significand} << kQuotientShift;
  return {dividend / y_significand, dividend % y_significand != 0};
}

// The significand with its leading 1 moved to bit 23 (a subnormal's comes up), the
// exponent making up for the move.
inline FiniteOperand WithLeadingOne(FiniteOperand operand) {
  const int shift = std::countl_zero(operand.significand) - (31 - kFractionBits);
  return {operand.significand << shift, operand.exponent - shift};
}

// The quotient of any operands but two normal numbers of the ieee reading; out of line, as
// ProductOfOthers.
template <Reading kReading, Rounding kRounding>
[[gnu::noinline]] PackedResult QuotientOfOthers(std::uint32_t a, std::uint32_t b,
                                                Tininess tininess) {
  const bool negative = IsNegative(a ^ b);
  if constexpr (kReading == Reading::kIeee) {
    const std::uint32_t magnitude_a = a & kMagnitudeMask;
    const std::uint32_t magnitude_b = b & kMagnitudeMask;
    if (magnitude_a >= kInfinity || magnitude_b >= kInfinity) {
      if (IsIeeeNaN(a) || IsIeeeNaN(b)) return NaNResult(a, b);
      if (magnitude_a == magnitude_b) return kInvalid;  // inf / inf
      return PackedResult::Of(SignOf(negative) | (magnitude_a == kInfinity ? kInfinity : 0));
    }
    if (magnitude_b == 0) {
      if (magnitude_a == 0) return kInvalid;  // 0 / 0
      return PackedResult::Of(SignOf(negative) | kInfinity, kFlagInfinite);
    }
    if (magnitude_a == 0) return PackedResult::Of(SignOf(negative));
  }
  // A subnormal's significand moved up to 24 bits.
  const FiniteOperand x = WithLeadingOne(DecodeFinite(a, kReading));
  const FiniteOperand y = WithLeadingOne(DecodeFinite(b, kReading));
  const auto [quotient, sticky] = DivideSignificands(x.significand, y.significand);
  return RoundBinary32Packed<kReading, kRounding>(
      {negative, x.exponent - y.exponent - kQuotientShift, quotient, sticky}, tininess);
}

template <Reading kReading, Rounding kRounding>
PackedResult Quotient(std::uint32_t a, std::uint32_t b, Tininess tininess) {
  if (kReading != Reading::kIeee || !BothNormal(a, b)) {
    return QuotientOfOthers<kReading, kRounding>(a, b, tininess);
  }
  // The quotient's top bit says which binade.
  const auto [quotient, sticky] =
      DivideSignificands(Fraction(a) | (kFractionMask + 1), Fraction(b) | (kFractionMask + 1));
  const int top = static_cast<int>(quotient >> kQuotientShift);
  const int field =
      static_cast<int>(ExponentField(a)) - static_cast<int>(ExponentField(b)) + kBias - 1 + top;
  return RoundIeee<kRounding>(IsNegative(a ^ b), field,
                              quotient << (64 - kQuotientShift - top) | std::uint64_t{sticky},
                              tininess);
}

}  // namespace fpw::expected_result_detail
