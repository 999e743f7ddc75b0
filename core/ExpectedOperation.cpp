/*
 * Sends a case to the function that computes its expected result, passing on only the settings
 * that function takes: tininess goes to symbol arithmetic and fma, int_overflow to the conversions
 * to integers.
 */
#include "core/ExpectedOperation.h"

#include "core/Comparisons.h"
#include "core/FusedMultiplyAdd.h"
#include "core/Remainder.h"
#include "core/SquareRoot.h"

namespace fpw {

ExpectedResult ExpectedOperation(const OperationCase& test_case, Reading reading, Rounding rounding,
                                 Tininess tininess, IntOverflow int_overflow) {
  const auto [a, b, c] = test_case.operands;
  const char symbol = InfoOf(test_case.operation).symbol;
  // Must precede the reading check, since operations with a symbol are answered in both readings
  // and the others get a default result outside ieee.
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
      // Here a holds the bits of an integer, not a binary32 pattern.
      return Int32ToFloat(a, rounding);
    case Operation::kU2f:
      return Uint32ToFloat(a, rounding);
    case Operation::kRint:
      return RoundToIntegralValue(a, rounding);
    // Any operation not listed above is taken for a comparison, so a new one without a symbol
    // needs its own case.
    default:
      return Compare(test_case.operation, a, b);
  }
}

}  // namespace fpw
