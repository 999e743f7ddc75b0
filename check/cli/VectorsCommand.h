#pragma once

#include <cstdint>
#include <cstdio>

#include "check/cli/CommandOptions.h"

namespace fpw {

// `fpu-check vectors`: the cases a run with the same options would send, each with its
// expected pattern, one line per case on `out` and nothing else there:
//   case       3F800000+40000000 40400000     (a case without a pattern: the case alone)
//   testfloat  3F800000 40000000 40400000 00  (the flags as ExpectedWithFlags gives them)
// With a format (--float f16), the cases of the format model in it, its operands and
// results as wide as it, from the uniform or the exhaustive generator:
//   case       add 3C00 4000 4200                    sqrt 3C00 3C00
//   testfloat  3C00 4000 4200 00
// The seed goes to `err` when it was not given, so that the file can be made again.
int RunVectors(const VectorsOptions& options, std::uint64_t seed, std::FILE* out, std::FILE* err);

}  // namespace fpw
