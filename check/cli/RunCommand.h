#pragma once

#include <cstdint>
#include <cstdio>

#include "check/link/SignalPipe.h"
#include "check/run/RunOptions.h"

namespace fpw {

// The seed of a run or of `vectors`: --seed, else a resumed run's own from its report's
// manifest, else a fresh one drawn from the system.
std::uint64_t RunSeed(RunOptions& options);

// `fpu-check run`: the cases the options choose (a vector file read through first, so
// that a bad line sends nothing), run on every port until the end or a stop signal of
// `stop_signals`, with --shrink's chains; the run's exit status.
int RunCheck(RunOptions options, std::uint64_t seed, SignalPipe& stop_signals, std::FILE* err,
             bool err_is_terminal);

}  // namespace fpw
