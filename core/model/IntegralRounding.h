#pragma once

#include <cstdint>

#include "core/model/FloatParts.h"
#include "core/model/Rounding.h"

namespace fpw {

// A value rounded to a whole number: its magnitude, and whether the rounding changed it.
struct IntegralMagnitude {
  std::uint64_t magnitude = 0;
  bool inexact = false;
};

// The magnitude of a nonzero finite value rounded to an integer in the mode. Round to odd
// cuts the fraction off and sets the last bit when anything was cut, so that it gives the
// odd one of the two integers around an inexact value. Magnitudes of 2^33 and above come out
// as some number of 2^33 or more, beyond every 32-bit integer.
//   2.5 near_even -> 2, inexact    2.5 near_maxMag -> 3    -2.5 min -> 3    -2.5 odd -> 3
//   4.5 odd -> 5, inexact          0.25 odd -> 1, inexact  4 odd -> 4
IntegralMagnitude RoundToIntegral(const FloatParts& parts, Rounding rounding);

}  // namespace fpw
