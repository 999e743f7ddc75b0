#pragma once

#include <signal.h>

namespace fpw {

// Turns SIGTERM and SIGINT into a request to stop. They stay blocked except while the
// serving loop waits in ppoll() with the returned mask, so that a signal can never slip
// in between the check of StopRequested() and the wait.
sigset_t InstallStopSignals();
bool StopRequested();

}  // namespace fpw
