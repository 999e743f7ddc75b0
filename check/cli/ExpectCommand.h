#pragma once

#include <cstdio>
#include <string>

#include "check/cli/CommandOptions.h"

namespace fpw {

// `fpu-check expect`: one line on `out` per case, its expected result and the value of
// that result as a person reads it, in the chosen reading:
//   3F800000+40000000         -> "3F800000+40000000 40400000 3"
//   sqrt 40800000 (ieee)      -> "sqrt 40800000 40000000 2"
//   lt 3F800000 40000000      -> "lt 3F800000 40000000 1 true"
//   f2i BF800000              -> "f2i BF800000 FFFFFFFF -1"
// With a format (--float), or for a case only the format model has (a conversion such as
// f32_to_f16, or f2i64), the same in the format, its operands and result as wide as it:
//   --float f16 add 3C00 4000 -> "add 3C00 4000 4200 3"
//   f32_to_e4m3 43E80000      -> "f32_to_e4m3 43E80000 7E 448"
// A case whose result has no pattern in the reading gives "none" for both. A text that
// is no case, or an operation other than + - * / outside the ieee reading, is reported on
// `err` and makes the status 2; the other cases still print.
int RunExpect(const ExpectOptions& options, std::FILE* out, std::FILE* err);

}  // namespace fpw
