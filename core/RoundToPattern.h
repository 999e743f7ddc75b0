#pragma once

#include <cstdint>
#include <optional>

#include "core/ExactResult.h"
#include "core/Verdict.h"

namespace fpw {

// What a rounding cuts off below the last kept digit, against half a unit of it.
enum class Remainder { kNone, kBelowHalf, kHalf, kAboveHalf };

// Whether the kept magnitude goes up by one unit, given its parity and the remainder.
using RoundUpRule = bool (*)(Rounding rounding, bool negative, bool kept_odd, Remainder remainder);

// The rule of the five modes: near_even and near_maxMag by the remainder against half
// (a tie to the even digit, or away from zero), minMag never, min for negative results
// and max for positive ones whenever anything is cut off.
bool RoundsUp(Rounding rounding, bool negative, bool kept_odd, Remainder remainder);

// The pattern of `exact` rounded in `rounding` to 24 significant bits within the
// reading's range; nothing when the workbench reading has no pattern for it.
//   workbench: magnitudes from 2^-127 up to, not including, 2^129. An exact result of 0
//     or below 2^-127 has no pattern, even when it would round up to 2^-127; nor has a
//     result that rounds to 2^129 or more.
//   ieee: gradual underflow onto the subnormal grid of 2^-149, down to a zero of the
//     result's sign; an overflow goes to the infinity when the mode rounds the magnitude
//     up (near_even, near_maxMag; max above zero, min below), else to the largest
//     finite magnitude; a cancellation is +0, -0 in min; a NaN is 7FC00000.
// `rounds_up` decides each rounding step, overflow included; tests substitute their own.
std::optional<std::uint32_t> RoundToPattern(const ExactResult& exact, Reading reading,
                                            Rounding rounding, RoundUpRule rounds_up = RoundsUp);

}  // namespace fpw
