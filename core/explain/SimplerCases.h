#pragma once

#include <vector>

#include "core/model/OperationCase.h"

namespace fpw {

// The cases one step simpler than `test_case` (IsSimpler), for a search that keeps the
// simplest one still failing. A binary32 operand has its fraction bits cleared (the
// lowest set one, the lower half of them, or all), its exponent moved toward the bias
// alone or with another operand's (one step or halfway; both by the same amount so that
// their gap stays), or its sign dropped, alone or with others.
//   3F800000+33800001 -> 3F800000+33800000 (B's lowest bit cleared), 3F800000+34000001
//   (B's exponent one step nearer), 3F800000+39800001 (halfway), 3F800000+3F800001, ...
// An integer operand (i2f, u2f) has the lowest set bit of its magnitude cleared, or the
// lower half of them, or its sign dropped.
//   i2f FFFFFFF1 (-15) -> i2f FFFFFFF2 (-14), i2f FFFFFFF4 (-12), i2f 0000000F
std::vector<OperationCase> SimplerCases(const OperationCase& test_case);

}  // namespace fpw
