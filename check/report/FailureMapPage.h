#pragma once

#include <string>
#include <vector>

#include "check/report/MapTally.h"
#include "check/report/RunExplanation.h"
#include "check/report/RunTally.h"

namespace fpw {

// One self-contained HTML page (inline style and SVG, no script, nothing fetched) showing
// where a unit fails:
//   1. why it fails: the top statements of `explanation`, each with its simplest case, and
//      the hint when the unit seems to follow IEEE 754 in a workbench run;
//   2. the run's own lines (seed, reading, rounding, ...) and the counts of each verdict
//      (`counts`), in all and per operator;
//   3. per operator, a heat map of the failures by the exponent fields of A and B, each
//      bin with its number of cases, so that a bin without cases is blank and a clean one
//      is green; fields 0 and 255 have bins of their own;
//   4. the ulp distances of the answers that were not exact, toward zero and away from
//      it, beside the counts of answers of the wrong sign (signed zeros among them);
//   5. the first few failing cases of each statement and of those no statement describes,
//      with operands, expected and received patterns as sign, exponent and fraction bits,
//      the bits that differ marked.
std::string FailureMapPage(const std::vector<std::string>& run_lines, const RunTally& counts,
                           const MapTally& tally, const RunExplanation& explanation);

}  // namespace fpw
