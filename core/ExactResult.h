#pragma once

#include "core/TestCase.h"
#include "core/Verdict.h"

namespace fpw {

// The exact result of A op B in one reading, held closely enough to round it to any
// binary32 precision in any mode: the double nearest the result, and on which side of
// that double the result lies. The features of a judged case are read from it (how far a
// rounding cut, which mode an answer belongs to); the expected result itself comes from
// the integer model of ExpectedResult.h.
struct ExactResult {
  enum class Kind {
    kNumber,        // nonzero and finite
    kZero,          // zero with the sign in `negative`
    kCancellation,  // zero from operands of opposite signs; the rounding picks its sign
    kInfinity,      // ieee only
    kNaN,           // ieee only, and a case whose operator is none of + - * /
  };
  Kind kind = Kind::kNaN;
  bool negative = false;
  // kNumber: the magnitude of the result rounded to the nearest double, a normal double.
  double magnitude = 0;
  // kNumber: +1 when the exact magnitude lies above `magnitude`, -1 below, 0 on it. The
  // distance is always less than one unit in the double's last place.
  int tail = 0;
};

// The result of the case with both operands decoded in `reading`. Operands are exact
// doubles; the product is exact, the sum keeps its rounding error (TwoSum) and the
// quotient its remainder (fma), so no information about the exact result is lost.
//   3F800000+1F800000, workbench -> kNumber, magnitude 1, tail +1   (1 + 2^-64)
//   3F800000-3F800000, either    -> kCancellation
//   7F800000-7F800000, ieee      -> kNaN
ExactResult ExactOperation(const TestCase& test_case, Reading reading);

}  // namespace fpw
