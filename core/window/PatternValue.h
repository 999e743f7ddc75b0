#pragma once

#include <bit>
#include <cstdint>

#include "core/model/Reading.h"
#include "core/model/StrictIeee.h"

namespace fpw {

// sign x mantissa x 2^exponent, the value of a pattern as the workbench reads every one
// (exponent = field - 127, from -127 to 128; mantissa = 1 + fraction / 2^23). Exact: 2^exponent
// is built from its bits, and the product of a power of two is exact.
inline double NormalisedValue(int sign, int exponent, double mantissa) {
  constexpr int kDoubleExponentBias = 1023;
  constexpr int kDoubleFractionBits = 52;
  const double power = std::bit_cast<double>(
      static_cast<std::uint64_t>(exponent + kDoubleExponentBias) << kDoubleFractionBits);
  return sign * mantissa * power;
}

// The value a pattern stands for in `reading`; the workbench reading normalises every
// pattern, so 00000000 is 2^-127 there and 7F800000 is 2^128.
double PatternValue(std::uint32_t pattern, Reading reading);

}  // namespace fpw
