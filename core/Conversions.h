#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/ExpectedResult.h"
#include "core/Verdict.h"

namespace fpw {

// What a conversion to an integer gives when it is invalid (a NaN, or out of range after
// rounding). Either way it raises invalid alone.
enum class IntOverflow {
  kRiscV,  // the nearest end of the range: 7FFFFFFF (FFFFFFFF) for a NaN and above, 80000000
           // (00000000) below
  kX86,    // the integer indefinite: 80000000 signed, FFFFFFFF unsigned, for all of them
};

// "riscv", "x86"; nothing for any other name.
std::optional<IntOverflow> ParseIntOverflow(std::string_view name);
std::string_view IntOverflowName(IntOverflow policy);

// f2i and f2u: an ieee pattern rounded to an int32 or uint32 in the mode (odd toward zero),
// raising inexact when the rounding changed the value. A negative value that rounds to 0
// converts to an unsigned 0.
//   f2i 3FC00000 (1.5) near_even -> 00000002, inexact     f2i CF000000 (-2^31) -> 80000000
//   f2u BF000000 (-0.5) near_even -> 00000000, inexact    f2u BF800000 (-1) -> invalid
ExpectedResult FloatToInt32(std::uint32_t a, Rounding rounding, IntOverflow policy);
ExpectedResult FloatToUint32(std::uint32_t a, Rounding rounding, IntOverflow policy);

// i2f and u2f: a 32-bit integer rounded to binary32 (never tiny).
//   i2f FFFFFFFF (-1) -> BF800000     u2f FFFFFFFF near_even -> 4F800000, inexact
ExpectedResult Int32ToFloat(std::uint32_t a, Rounding rounding);
ExpectedResult Uint32ToFloat(std::uint32_t a, Rounding rounding);

// rint: an ieee pattern rounded to an integral value in the mode (odd toward zero), keeping
// its sign (a negative value rounding to zero gives -0), raising inexact when it changed.
//   rint 3FC00000 (1.5) near_even -> 40000000, inexact   rint BE800000 (-0.25) -> 80000000
ExpectedResult RoundToIntegralValue(std::uint32_t a, Rounding rounding);

}  // namespace fpw
