#pragma once

#include <cstdint>

#include "core/ExceptionFlags.h"
#include "core/ExpectedResult.h"
#include "core/Verdict.h"

namespace fpw {

// a x b + c on ieee patterns, rounded once. An exact zero from terms of opposite signs is
// +0, and -0 in min. Infinity times zero is invalid even when c is a quiet NaN.
//   fma 3F800000 40000000 40400000 (1 x 2 + 3) -> 40A00000
//   fma 3F800000 3F800000 BF800000 (1 x 1 - 1) -> 00000000; 80000000 in min
//   fma 7F800000 00000000 7FC00000             -> 7FC00000, invalid
ExpectedResult FusedMultiplyAdd(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                Rounding rounding, Tininess tininess);

}  // namespace fpw
