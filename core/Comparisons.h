#pragma once

#include <cstdint>

#include "core/ExpectedResult.h"
#include "core/Operation.h"

namespace fpw {

// The answer (0 or 1) of eq, lt, le, eq_signaling, lt_quiet or le_quiet on two ieee
// patterns. -0 equals +0; a NaN is unordered, so every comparison with one is 0. A
// signalling NaN raises invalid in all six; lt, le and eq_signaling raise it on any NaN.
//   eq 7FC00000 7FC00000 -> 0, no flags      lt 7FC00000 3F800000 -> 0, invalid
//   le 80000000 00000000 -> 1                lt_quiet 7F800001 3F800000 -> 0, invalid
ExpectedResult Compare(Operation comparison, std::uint32_t a, std::uint32_t b);

// IEEE 754-2019 minimumNumber and maximumNumber: a NaN operand gives the other operand, two
// NaNs give 7FC00000, and -0 is below +0. A signalling NaN raises invalid, even when the
// result is the other operand.
//   min 80000000 00000000 -> 80000000        max 7FC00000 BF800000 -> BF800000
//   min 7F800001 3F800000 -> 3F800000, invalid
ExpectedResult MinimumNumber(std::uint32_t a, std::uint32_t b);
ExpectedResult MaximumNumber(std::uint32_t a, std::uint32_t b);

}  // namespace fpw
