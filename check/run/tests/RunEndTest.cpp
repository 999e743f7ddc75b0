// How a run ends when several things stop it, and the state and status that gives.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "check/run/RunEnd.h"

namespace fpw {
namespace {

struct EndCase {
  const char* name;
  std::vector<RunEnd> events;  // in the order they came, after the run started
  std::uint64_t failures;
  std::string_view state;  // in the manifest
  int exit_status;
};

const EndCase kCases[] = {
    {"RanToItsEnd", {RunEnd::kFinished}, 0, "finished", kExitPassed},
    {"RanToItsEndWithFailures", {RunEnd::kFinished}, 3, "finished", kExitFailed},
    {"MaxFailures", {RunEnd::kStopped, RunEnd::kFinished}, 5, "stopped", kExitFailed},
    {"LostAfterMaxFailures", {RunEnd::kStopped, RunEnd::kLost}, 5, "lost", kExitTrouble},
    {"InterruptedAfterALoss",
     {RunEnd::kLost, RunEnd::kInterrupted},
     0,
     "interrupted",
     kExitInterrupted},
    {"LossAfterAnInterruptIsStillAnInterrupt",
     {RunEnd::kInterrupted, RunEnd::kLost},
     0,
     "interrupted",
     kExitInterrupted},
    {"ReportFailedAfterAnInterrupt",
     {RunEnd::kInterrupted, RunEnd::kCutShort},
     0,
     "cut-short",
     kExitTrouble},
    {"FinishedDoesNotHideACutReport",
     {RunEnd::kCutShort, RunEnd::kFinished},
     0,
     "cut-short",
     kExitTrouble},
    {"KilledBeforeItsEnd", {}, 0, "running", kExitTrouble},
};

TEST(RunEnd, LaterEndStands) {
  for (const EndCase& c : kCases) {
    SCOPED_TRACE(c.name);
    RunEnd end = RunEnd::kRunning;
    for (const RunEnd event : c.events) end = LaterEnd(end, event);
    EXPECT_EQ(RunEndName(end), c.state);
    EXPECT_EQ(RunExitStatus(end, c.failures), c.exit_status);
  }
}

}  // namespace
}  // namespace fpw
