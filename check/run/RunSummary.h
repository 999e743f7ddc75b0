#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "check/link/LinkSession.h"
#include "check/report/RunTally.h"
#include "check/run/RunOptions.h"
#include "core/explain/FailureStatements.h"
#include "core/model/Platform.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"
#include "core/model/VerdictTable.h"

namespace fpw {

// The statements a run's summary shows.
inline constexpr std::size_t kSummaryStatements = 3;

// What the summary reads of a run, taken whole at its end under the run's lock, so that
// the summary is made from plain values.
struct RunSnapshot {
  double seconds = 0;
  std::size_t ports = 0;
  RunTally tally;
  std::uint64_t resumed_rows = 0;  // of the tally, from the report of a resumed run
  std::string replay;              // ReplayLine of the run's manifest
  std::string replay_hint;         // the option that replays it: "replay with --seed 7"
  std::uint64_t bytes_sent = 0;    // by every port
  std::uint64_t bytes_received = 0;
  bool paced = false;  // every port is a serial line paced by its baud rate
  LinkSession::Counts counts;
  std::vector<std::string> moved_notes;      // a line a lost port whose cases went elsewhere
  std::uint64_t unfinished = 0;              // cases sent and without a row
  std::vector<FailureStatement> statements;  // the top kSummaryStatements
  bool suggests_ieee = false;
};

// The summary of a run on stderr, a line each for what it has, from the verdicts by
// operator to why it fails:
//   "fpu-check: 1000 cases on 1 port in 0.52 s\n" + VerdictTable +
//   "  seed=7 model=workbench rounding=near_even ulps=0 (replay with --seed 7)\n"
//   "  rate 1923 cases/s; 18.0 bytes a case sent, 10.0 received; unpaced (...)\n"
std::string RunSummary(const RunSnapshot& run, const RunOptions& options);

// The statements of why a run fails, numbered and indented by two, under a head line
// that `more` ends ("" or " (fpu-check explain run.csv for more)"), and the ieee hint when
// the explanation suggests it; empty when neither has anything to say.
std::string WhyItFailsText(const std::vector<FailureStatement>& statements, bool suggests_ieee,
                           Reading reading, Rounding rounding, const Platform& platform,
                           const std::string& more);

}  // namespace fpw
