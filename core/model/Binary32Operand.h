#pragma once

#include <cstdint>

#include "core/model/PatternFields.h"
#include "core/model/Reading.h"

namespace fpw {

// A finite operand's magnitude as significand x 2^exponent, both exact. In the ieee
// reading a zero has significand 0 and a subnormal fewer than 24 significant bits; in the
// workbench reading every pattern has its leading 1, field 0 and field 255 included.
//   3F800000 -> 0x800000 x 2^-23    00000001, ieee -> 1 x 2^-149
//   00000001, workbench -> 0x800001 x 2^-150
struct FiniteOperand {
  std::uint32_t significand = 0;
  int exponent = 0;
};

// The ieee reading's operands must not be an infinity or a NaN.
constexpr FiniteOperand DecodeFinite(std::uint32_t pattern, Reading reading) {
  const int field = static_cast<int>(ExponentField(pattern));
  const bool leading_one = reading == Reading::kWorkbench || field != 0;
  // A subnormal's step is that of field 1. Arithmetic on the flag rather than a choice,
  // so that a compiler need not branch.
  return {Fraction(pattern) | std::uint32_t{leading_one} << kFractionBits,
          field + int{!leading_one} - kBias - kFractionBits};
}

// In the ieee reading: a NaN whose first fraction bit is clear, which raises invalid
// wherever it is an operand.
constexpr bool IsSignallingNaN(std::uint32_t pattern) {
  return IsIeeeNaN(pattern) && (pattern & kQuietBit) == 0;
}

}  // namespace fpw
