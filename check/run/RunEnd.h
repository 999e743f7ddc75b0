#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check/run/ExitStatus.h"

namespace fpw {

// How far a run is, and how it ended. The states stand in the order in which one
// overrides another: a run that was interrupted and then could not write its report ends
// cut short, however it was stopped.
enum class RunEnd {
  kRunning,      // under way, or killed before its end was written
  kFinished,     // every case sent and its row written
  kStopped,      // --max-failures stopped it
  kLost,         // every link was lost, or the vector file went bad
  kInterrupted,  // a stop signal
  kCutShort,     // a report could not be written whole
};

// What is known of each end, one row an end, in the order of the enum: its name in the
// manifest, and the exit status it gives, where the end decides it. A run that ends
// finished or stopped exits 1 when a case failed, else 0.
struct RunEndRow {
  RunEnd end;
  std::string_view name;
  int exit_status;  // kExitByCases: by the cases' verdicts
};
inline constexpr int kExitByCases = -1;
inline constexpr std::array<RunEndRow, 6> kRunEndTable = {{
    {RunEnd::kRunning, "running", kExitTrouble},
    {RunEnd::kFinished, "finished", kExitByCases},
    {RunEnd::kStopped, "stopped", kExitByCases},
    {RunEnd::kLost, "lost", kExitTrouble},
    {RunEnd::kInterrupted, "interrupted", kExitInterrupted},
    {RunEnd::kCutShort, "cut-short", kExitTrouble},
}};

constexpr bool RunEndRowsInOrder() {
  for (std::size_t i = 0; i < kRunEndTable.size(); ++i) {
    if (static_cast<std::size_t>(kRunEndTable[i].end) != i) return false;
  }
  return true;
}
static_assert(RunEndRowsInOrder(), "RunEndRowOf indexes the table by the enum");

constexpr const RunEndRow& RunEndRowOf(RunEnd end) {
  return kRunEndTable[static_cast<std::size_t>(end)];
}

// "running", "finished", "stopped", "lost", "interrupted", "cut-short".
constexpr std::string_view RunEndName(RunEnd end) { return RunEndRowOf(end).name; }

// The end that stands of two: the later in the order of the enum.
constexpr RunEnd LaterEnd(RunEnd a, RunEnd b) { return a < b ? b : a; }

// The exit status of a run that ended `end` with `failures` failed cases.
constexpr int RunExitStatus(RunEnd end, std::uint64_t failures) {
  const int status = RunEndRowOf(end).exit_status;
  if (status != kExitByCases) return status;
  return failures > 0 ? kExitFailed : kExitPassed;
}

}  // namespace fpw
