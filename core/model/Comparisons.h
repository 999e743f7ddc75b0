#pragma once

#include <cstdint>

#include "core/model/ExpectedResult.h"
#include "core/model/Operation.h"
#include "core/model/Platform.h"

namespace fpw {

// The answer (0 or 1) of eq, lt, le, eq_signaling, lt_quiet or le_quiet on two ieee
// patterns. -0 equals +0; a NaN is unordered, so every comparison with one is 0. A
// signalling NaN raises invalid in all six; lt, le and eq_signaling raise it on any NaN.
//   eq 7FC00000 7FC00000 -> 0, no flags      lt 7FC00000 3F800000 -> 0, invalid
//   le 80000000 00000000 -> 1                lt_quiet 7F800001 3F800000 -> 0, invalid
ExpectedResult Compare(Operation comparison, std::uint32_t a, std::uint32_t b);

// min and max by the platform's convention. In the first three -0 is below +0 and a
// signalling NaN raises invalid; a NaN result follows the platform's NaN rule.
//   minimumNumber: a NaN operand gives the other operand, two NaNs a NaN.
//   minNum: a signalling NaN operand gives a NaN, a quiet one the other operand.
//   minimum: any NaN operand gives a NaN.
//   x86: the second operand, as it stands, when either is a NaN or both are zeros; any NaN
//     raises invalid.
//   min 80000000 00000000 -> 80000000        max 7FC00000 BF800000 -> BF800000
//   min 7F800001 3F800000 -> 3F800000, invalid (minimumNumber), 7FC00000, invalid (minNum)
//   min 00000000 80000000, x86 -> 80000000   min 7FC00000 3F800000, x86 -> 3F800000, invalid
ExpectedResult MinOrMax(Operation operation, std::uint32_t a, std::uint32_t b,
                        const Platform& platform);

}  // namespace fpw
