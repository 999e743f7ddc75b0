#pragma once

#include <cstdio>
#include <string>

#include "check/cli/RunOptions.h"

namespace fpw {

// `fpu-check expect`: one line on `out` per case, its expected pattern and the short
// decimal text of that pattern in the chosen reading:
//   3F800000+40000000 -> "3F800000+40000000 40400000 3"
// A case whose result has no pattern in the reading gives "none" for both. A text that
// is no case is reported on `err` and makes the status 2; the other cases still print.
int RunExpect(const ExpectOptions& options, std::FILE* out, std::FILE* err);

}  // namespace fpw
