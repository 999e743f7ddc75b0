#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "core/model/ArithmeticParts.h"
#include "core/model/RoundBinary32.h"

namespace fpw::expected_result_detail {

// a + b and a - b for a reading and a rounding; core/model/ArithmeticParts.h says why they
// are written as they are.

// -x when `negate`, else x, in two's complement: a difference by arithmetic, as random signs
// would make a branch between sum and difference unpredictable.
constexpr std::uint64_t Negated(std::uint64_t x, bool negate) {
  const std::uint64_t mask = 0 - std::uint64_t{negate};
  return (x ^ mask) - mask;
}

// An exact zero from operands of opposite signs: +0, and -0 in min.
template <Rounding kRounding>
constexpr PackedResult CancelledZero() {
  return PackedResult::Of(SignOf(kRounding == Rounding::kMin));
}

// The sum or difference of two magnitudes, x's significand the larger's, y's `gap` binades
// below: both with their leading bits at bit 62, y's moved to x's scale. Bits moved out
// gather in the lowest bit: with a gap of 2 or more that lies far below the result's last
// bit, and gaps of 0 and 1 lose nothing. The result stands at the scale 2^-kSumAlign of x's
// last bit. Only equal magnitudes cancel to 0.
constexpr int kSumAlign = 62 - kFractionBits;

inline std::uint64_t AlignedSum(std::uint32_t x_significand, std::uint32_t y_significand, int gap,
                                bool subtract) {
  const std::uint64_t x_bits = std::uint64_t{x_significand} << kSumAlign;
  const std::uint64_t y_unaligned = std::uint64_t{y_significand} << kSumAlign;
  const int shift = std::min(gap, 63);  // 63 leaves only the sticky bit
  const std::uint64_t y_bits =
      y_unaligned >> shift | ((y_unaligned & ((std::uint64_t{1} << shift) - 1)) != 0);
  return x_bits + Negated(y_bits, subtract);
}

// a + b; a difference comes here with b's sign flipped.
template <Reading kReading, Rounding kRounding>
PackedResult Sum(std::uint32_t a, std::uint32_t b, Tininess tininess) {
  constexpr bool kIeee = kReading == Reading::kIeee;
  // Step 1: `larger` the operand of the larger magnitude; the result takes its sign. In both
  // readings the magnitudes' patterns stand in the order of their values.
  const std::uint32_t swap =
      0u - static_cast<std::uint32_t>((a & kMagnitudeMask) < (b & kMagnitudeMask));
  const std::uint32_t larger = a ^ ((a ^ b) & swap);
  const std::uint32_t smaller = b ^ ((a ^ b) & swap);
  const bool subtract = IsNegative(a ^ b);
  if (kIeee && BothNormal(a, b)) [[likely]] {
    // The result's binade follows from where its leading 1 ends up.
    const int larger_field = static_cast<int>(ExponentField(larger));
    const std::uint64_t bits =
        AlignedSum(Fraction(larger) | (kFractionMask + 1), Fraction(smaller) | (kFractionMask + 1),
                   larger_field - static_cast<int>(ExponentField(smaller)), subtract);
    if (bits == 0) return CancelledZero<kRounding>();
    const int leading_zeros = std::countl_zero(bits);
    return RoundIeee<kRounding>(IsNegative(larger), larger_field + 1 - leading_zeros,
                                bits << leading_zeros, tininess);
  }
  if (kIeee && ((a & kMagnitudeMask) >= kInfinity || (b & kMagnitudeMask) >= kInfinity)) {
    if (IsIeeeNaN(a) || IsIeeeNaN(b)) return NaNResult(a, b);
    if (((a ^ b) & kMagnitudeMask) == 0 && a != b) return kInvalid;  // inf - inf
    return PackedResult::Of((a & kMagnitudeMask) == kInfinity ? a : b);
  }
  if (kIeee && (smaller & kMagnitudeMask) == 0) {
    if ((larger & kMagnitudeMask) != 0) return PackedResult::Of(larger);
    // Zeros of one sign keep it; of opposite signs they cancel.
    return subtract ? CancelledZero<kRounding>() : PackedResult::Of(larger);
  }

  // Step 2: the same for subnormal operands and for the workbench reading.
  const FiniteOperand x = DecodeFinite(larger, kReading);
  const FiniteOperand y = DecodeFinite(smaller, kReading);
  const std::uint64_t bits =
      AlignedSum(x.significand, y.significand, x.exponent - y.exponent, subtract);
  if (bits == 0) return kIeee ? CancelledZero<kRounding>() : PackedResult::NoPattern();
  return RoundBinary32Packed<kReading, kRounding>(
      {IsNegative(larger), x.exponent - kSumAlign, bits, false}, tininess);
}

template <Reading kReading, Rounding kRounding>
PackedResult Difference(std::uint32_t a, std::uint32_t b, Tininess tininess) {
  return Sum<kReading, kRounding>(a, b ^ kSignBit, tininess);
}

}  // namespace fpw::expected_result_detail
