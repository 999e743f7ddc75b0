#pragma once

#include "standin/Options.h"

namespace fpw {

// Runs the stand-in as the options ask: serving a new pseudo-terminal, whose path it
// prints on the first line of stdout, or else its own stdin and stdout. Returns the exit
// status: 0 once the other side hangs up, the input ends or SIGTERM or SIGINT arrives;
// 2, after one line on stderr, when it cannot go on.
int RunStandIn(const StandInOptions& options);

}  // namespace fpw
