#pragma once

#include <cstdint>
#include <optional>

#include "core/model/Reading.h"
#include "core/model/VerdictTable.h"

namespace fpw {

// The signed distance from `expected` to `got`, counted along the patterns in the
// order of their values: positive when `got` is the larger value, negative when it is
// the smaller, whatever the signs. In the ieee reading both zeros stand at one place,
// an infinity one step beyond the largest finite magnitude, and a NaN has no place
// (nothing); in the workbench reading the two smallest magnitudes of opposite signs are
// neighbours.
//   3F800000 -> 3F800001: +1       BF800000 -> BF800001: -1
//   ieee 80000001 -> 00000001: +2  workbench 80000000 -> 00000000: +1
std::optional<std::int64_t> UlpDistance(std::uint32_t expected, std::uint32_t got, Reading reading);

// kPass for the same pattern, and in the ieee reading for any NaN answering a NaN;
// kClose for another pattern at most `ulps` units away, for ulps above 0; kFail otherwise,
// and always for a zero of the wrong sign, which stands at distance 0.
Verdict Judge(std::uint32_t expected, std::uint32_t got, Reading reading, std::uint32_t ulps);

}  // namespace fpw
