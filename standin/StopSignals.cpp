/*
 * Records SIGTERM or SIGINT in a flag, the only thing the handler does, for the serving loop to
 * read between waits.
 */
#include "standin/StopSignals.h"

namespace fpw {
namespace {

volatile sig_atomic_t stop_requested = 0;

void RequestStop(int) { stop_requested = 1; }

}  // namespace

sigset_t InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);

  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  sigset_t poll_mask;
  sigprocmask(SIG_BLOCK, &stop_signals, &poll_mask);
  // Both are removed even if they were blocked before the call, since ppoll() could not otherwise
  // let them in.
  sigdelset(&poll_mask, SIGTERM);
  sigdelset(&poll_mask, SIGINT);
  return poll_mask;
}

bool StopRequested() { return stop_requested != 0; }

}  // namespace fpw
