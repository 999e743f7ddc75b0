#pragma once

#include <cstddef>
#include <vector>

#include "core/CaseResult.h"

namespace fpw::test_support {

// The results of a run of level 1 edge cases (+ and *, seed 1, workbench reading,
// near_even) against a model unit with faults in places a map should show: products of
// operands whose A field is above the bias come out one ulp high, sums with a B field
// below 32 one ulp low, and every 97th case gets no answer.
std::vector<CaseResult> FaultyRun(std::size_t cases);

}  // namespace fpw::test_support
