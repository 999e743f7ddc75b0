#pragma once

#include <cstdint>

#include "core/model/ExceptionFlags.h"
#include "core/model/ExpectedResult.h"
#include "core/model/Platform.h"
#include "core/model/Rounding.h"

namespace fpw {

// a x b + c on ieee patterns, rounded once. An exact zero from terms of opposite signs is
// +0, and -0 in min. Infinity times zero is invalid even when c is a quiet NaN.
//   fma 3F800000 40000000 40400000 (1 x 2 + 3) -> 40A00000
//   fma 3F800000 3F800000 BF800000 (1 x 1 - 1) -> 00000000; 80000000 in min
//   fma 7F800000 00000000 7FC00000             -> 7FC00000, invalid
ExpectedResult FusedMultiplyAdd(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                Rounding rounding, Tininess tininess);

// The bits of fma's NaN result on a platform. x86 reads the operands as a, b, c; arm takes
// the addend first (c, a, b) and gives its default NaN for infinity times zero plus a quiet
// NaN.
//   x86: fma 7FC00001 3F800000 7F800002 -> 7FC00001     arm: the same -> 7FC00002
//   arm: fma 7F800000 00000000 7FC00003 -> 7FC00000     x86: the same -> 7FC00003
std::uint32_t FusedMultiplyAddNaN(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                  const Platform& platform);

}  // namespace fpw
