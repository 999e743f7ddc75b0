#pragma once

#include <vector>

#include "core/TestCase.h"

namespace fpw {

// The cases one step simpler than `test_case` (IsSimpler), for a search that keeps the
// simplest one still failing: each clears fraction bits of an operand (the lowest set
// one, the lower half of them, or all), moves an exponent or both toward the bias (one
// step or halfway, both by the same amount so that their gap stays), or drops a sign.
//   3F800000+33800001 -> 3F800000+33800000 (B's lowest bit cleared), 3F800000+34000001
//   (B's exponent one step nearer), 3F800000+39800001 (halfway), 3F800000+3F800001, ...
std::vector<TestCase> SimplerCases(const TestCase& test_case);

}  // namespace fpw
