#pragma once

#include <cstdint>

#include "core/model/ExpectedResult.h"
#include "core/model/Platform.h"
#include "core/model/Rounding.h"

namespace fpw {

// f2i and f2u: an ieee pattern rounded to an int32 or uint32 in the mode (odd: the odd one
// of the two integers around an inexact value), raising inexact when the rounding changed
// the value and the platform's conversions are exact. A negative value that rounds to 0
// converts to an unsigned 0; one that rounds to -1, as every negative fraction in odd, is
// invalid. An invalid conversion gives what the platform's int_overflow says.
//   f2i 3FC00000 (1.5) near_even -> 00000002, inexact     f2i CF000000 (-2^31) -> 80000000
//   f2u BF000000 (-0.5) near_even -> 00000000, inexact    f2u BF800000 (-1) -> invalid
//   f2i 3E800000 (0.25) odd -> 00000001, inexact          f2u BE800000 (-0.25) odd -> invalid
ExpectedResult FloatToInt32(std::uint32_t a, Rounding rounding, const Platform& platform);
ExpectedResult FloatToUint32(std::uint32_t a, Rounding rounding, const Platform& platform);

// i2f and u2f: a 32-bit integer rounded to binary32 (never tiny).
//   i2f FFFFFFFF (-1) -> BF800000     u2f FFFFFFFF near_even -> 4F800000, inexact
ExpectedResult Int32ToFloat(std::uint32_t a, Rounding rounding);
ExpectedResult Uint32ToFloat(std::uint32_t a, Rounding rounding);

// rint (IEEE 754 roundToIntegralExact): an ieee pattern rounded to an integral value in the
// mode (odd as for f2i), keeping its sign (a negative value rounding to zero gives -0),
// raising inexact when it changed. A NaN gives 7FC00000.
//   rint 3FC00000 (1.5) near_even -> 40000000, inexact   rint BE800000 (-0.25) -> 80000000
//   rint 3C072C85 odd -> 3F800000, inexact
ExpectedResult RoundToIntegralValue(std::uint32_t a, Rounding rounding);

// nearbyint (roundToIntegral): the same, never raising inexact.
//   nearbyint 3FC00000 (1.5) near_even -> 40000000, no flags
ExpectedResult NearbyIntegralValue(std::uint32_t a, Rounding rounding);

}  // namespace fpw
