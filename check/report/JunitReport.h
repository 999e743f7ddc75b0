#pragma once

#include <map>
#include <string>
#include <vector>

#include "check/report/RunTally.h"
#include "core/model/CaseResult.h"

namespace fpw {

// The JUnit XML report: one test case per operator, failed when any of its cases has a
// verdict that counts as a failure (IsFailure), with one line per such case in its
// failure (the first kMaxRows of them; the CSV report has them all). A run cut short (a lost link,
// an interrupt) adds a test case "run" in error, so that the report never reads as passed:
//   <testcase classname="fpu-check" name="run" time="0.000">
//     <error message="interrupted by SIGINT" type="cut-short"/>
// It meets the strict schema of Ant's JUnit task: a suite has its package, id, timestamp
// and hostname, a test case its time (the run's, shared by the operators' cases), a
// failure its type (the failing verdicts: "fail,no-answer").
struct JunitRun {
  double seconds = 0;
  std::string properties;  // what replays the run
  std::string started;     // as the manifest writes it: "2027-01-03T09:12:00Z"
  std::string host;
};

class JunitReport {
 public:
  static constexpr std::size_t kMaxRows = 1000;

  // Keeps the row of a case that failed; the counts come from the run's tally.
  void Add(const CaseResult& result);
  // Writes the report of the cases `counts` holds; `cut_short` says why the run ended
  // before its last case, empty when it did not. On failure `error` holds the reason.
  bool Save(const std::string& path, const JunitRun& run, const RunTally& counts,
            const std::string& cut_short, std::string& error) const;

 private:
  std::map<Operation, std::vector<std::string>> failed_rows_;  // the first of each operation
};

}  // namespace fpw
