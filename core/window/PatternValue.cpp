/*
 * Turns a 32-bit pattern into a double under the chosen reading.
 */
#include "core/window/PatternValue.h"

#include "core/model/PatternFields.h"

namespace fpw {

double PatternValue(std::uint32_t pattern, Reading reading) {
  if (reading == Reading::kIeee) return std::bit_cast<float>(pattern);
  // For 0x40400000, field 128 gives exponent 1 and fraction 0x400000 gives mantissa 1.5, so 3.
  const int exponent = static_cast<int>(ExponentField(pattern)) - kBias;
  const double mantissa = 1.0 + static_cast<double>(Fraction(pattern)) / 0x1p23;
  return NormalisedValue(IsNegative(pattern) ? -1 : 1, exponent, mantissa);
}

}  // namespace fpw
