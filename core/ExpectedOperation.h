#pragma once

#include "core/Comparisons.h"
#include "core/Conversions.h"
#include "core/ExceptionFlags.h"
#include "core/ExpectedResult.h"
#include "core/FusedMultiplyAdd.h"
#include "core/OperationCase.h"
#include "core/Remainder.h"
#include "core/SquareRoot.h"
#include "core/Verdict.h"

namespace fpw {

// The expected result of a case of any operation, with its flags: a binary32 pattern, 0 or
// 1 for a comparison, or the bits of an int32 or uint32. + - * / are read in either
// reading; every other operation only in the ieee reading, and has no result (nothing) in
// the workbench reading.
//   sqrt 40800000, ieee          -> 40000000, 00
//   f2i 3FC00000, ieee near_even -> 00000002, 01 (inexact)
//   lt 7FC00000 3F800000, ieee   -> 0, 10 (invalid)
//
// Inline, so that the caller calls the operation itself: a result comes back through the
// caller's memory (core/ExpectedResult.h), and a call that passes such a result on is no
// tail call to compilers, which would make this choice of operation a frame of its own.
inline ExpectedResult ExpectedOperation(const OperationCase& test_case, Reading reading,
                                        Rounding rounding, Tininess tininess,
                                        IntOverflow int_overflow = IntOverflow::kRiscV) {
  const auto [a, b, c] = test_case.operands;
  const char symbol = InfoOf(test_case.operation).symbol;
  if (symbol != '\0') return ExpectedWithFlags({a, symbol, b}, reading, rounding, tininess);
  if (reading != Reading::kIeee) return {};
  switch (test_case.operation) {
    case Operation::kSqrt:
      return SquareRoot(a, rounding);
    case Operation::kFma:
      return FusedMultiplyAdd(a, b, c, rounding, tininess);
    case Operation::kRem:
      return IeeeRemainder(a, b);
    case Operation::kMin:
      return MinimumNumber(a, b);
    case Operation::kMax:
      return MaximumNumber(a, b);
    case Operation::kF2i:
      return FloatToInt32(a, rounding, int_overflow);
    case Operation::kF2u:
      return FloatToUint32(a, rounding, int_overflow);
    case Operation::kI2f:
      return Int32ToFloat(a, rounding);
    case Operation::kU2f:
      return Uint32ToFloat(a, rounding);
    case Operation::kRint:
      return RoundToIntegralValue(a, rounding);
    default:
      return Compare(test_case.operation, a, b);
  }
}

}  // namespace fpw
