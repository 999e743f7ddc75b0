#pragma once

#include <bit>
#include <cstdint>

#include "core/model/Binary32Operand.h"
#include "core/model/PatternFields.h"

namespace fpw {

// The classes of an ieee pattern that the operations treat apart.
constexpr bool IsZeroPattern(std::uint32_t pattern) { return (pattern & kMagnitudeMask) == 0; }
constexpr bool IsInfinityPattern(std::uint32_t pattern) {
  return (pattern & kMagnitudeMask) == kInfinity;
}
constexpr bool IsFinitePattern(std::uint32_t pattern) {
  return (pattern & kMagnitudeMask) < kInfinity;
}

// A nonzero finite magnitude as significand x 2^exponent, the significand normalised to
// 24 bits (2^23 up to 2^24) for subnormals too.
//   3F800000 (1) -> 0x800000 x 2^-23     00000001 (2^-149) -> 0x800000 x 2^-172
struct FloatParts {
  bool negative = false;
  int exponent = 0;
  std::uint32_t significand = 0;
};

constexpr FloatParts UnpackNonzeroFinite(std::uint32_t pattern) {
  const FiniteOperand operand = DecodeFinite(pattern, Reading::kIeee);
  const int shift = std::countl_zero(operand.significand) - (31 - kFractionBits);
  return {IsNegative(pattern), operand.exponent - shift, operand.significand << shift};
}

// The pattern of the exact value significand x 2^exponent, the significand below 2^24 and
// the value on the binary32 grid (no rounding needed) and below 2^128.
//   3 x 2^-1 -> 3FC00000 (1.5)     1 x 2^-149 -> 00000001     0, negative -> 80000000
std::uint32_t PackExact(bool negative, std::uint64_t significand, int exponent);

}  // namespace fpw
