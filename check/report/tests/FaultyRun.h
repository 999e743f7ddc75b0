#pragma once

#include <cstddef>
#include <vector>

#include "core/model/CaseResult.h"

namespace fpw::test_support {

// The results of a run of level 1 edge cases (+ and *, seed 1, workbench reading,
// near_even) against a model unit with faults in places a map should show: products of
// operands whose A field is above the bias come out one ulp high, sums with a B field
// below 32 one ulp low, every 97th case gets no answer and every 89th one kGarbledAnswer.
std::vector<CaseResult> FaultyRun(std::size_t cases);

// A line with a control byte, a byte of broken UTF-8 and markup in it.
inline constexpr char kGarbledAnswer[] = "err\x01\xFF<b>";

}  // namespace fpw::test_support
