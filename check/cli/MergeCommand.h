#pragma once

#include <cstdio>

#include "check/cli/CommandOptions.h"

namespace fpw {

// `fpu-check merge REPORT... --report OUT`: the reports of the shards of one run joined
// into one report, with its manifest, and the JUnit report and failure map when asked.
// The manifests must describe the same run, and every case of the run must be in exactly
// one report; otherwise nothing is written and `err` names the cases:
//   "fpu-check: merge: cases missing: 2, 5, 8-9"
// Rows are taken in case order as far as the reports are; each report is read as a
// stream, so that the memory is that of a row a report and one bit a case. Status 0 when
// every case passed, 1 when a case failed, 2 on trouble.
int RunMerge(const MergeOptions& options, std::FILE* err);

}  // namespace fpw
