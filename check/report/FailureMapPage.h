#pragma once

#include <string>
#include <vector>

#include "check/report/MapTally.h"

namespace fpw {

// One self-contained HTML page (inline style and SVG, no script, nothing fetched) showing
// where a unit fails:
//   1. the run's own lines (seed, reading, rounding, ...) and the counts of each verdict,
//      in all and per operator;
//   2. per operator, a heat map of the failures by the exponent fields of A and B, each
//      bin with its number of cases, so that a bin without cases is blank and a clean one
//      is green;
//   3. a histogram of the signed ulp distances of the answers that were not exact;
//   4. the first kListedFailures failing cases, with operands, expected and received
//      patterns as sign, exponent and fraction bits, the bits that differ marked.
std::string FailureMapPage(const std::vector<std::string>& run_lines, const MapTally& tally);

}  // namespace fpw
