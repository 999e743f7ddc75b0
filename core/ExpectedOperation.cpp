#include "core/ExpectedOperation.h"

#include "core/Comparisons.h"
#include "core/FusedMultiplyAdd.h"
#include "core/PatternFields.h"
#include "core/Remainder.h"
#include "core/SquareRoot.h"

namespace fpw {

std::uint32_t PlatformNaN(const OperationCase& test_case, const Platform& platform) {
  const auto [a, b, c] = test_case.operands;
  if (test_case.operation == Operation::kFma) return FusedMultiplyAddNaN(a, b, c, platform);
  return NaNResultOf(platform, test_case.operands, InfoOf(test_case.operation).operand_count);
}

namespace {

// The result with RISC-V's NaN, and min and max by the platform's convention.
ExpectedResult CanonicalResult(const OperationCase& test_case, Reading reading, Rounding rounding,
                               const Platform& platform) {
  const auto [a, b, c] = test_case.operands;
  const char symbol = InfoOf(test_case.operation).symbol;
  if (symbol != '\0')
    return ExpectedWithFlags({a, symbol, b}, reading, rounding, platform.tininess);
  if (reading != Reading::kIeee) return {};
  switch (test_case.operation) {
    case Operation::kSqrt:
      return SquareRoot(a, rounding);
    case Operation::kFma:
      return FusedMultiplyAdd(a, b, c, rounding, platform.tininess);
    case Operation::kRem:
      return IeeeRemainder(a, b);
    case Operation::kMin:
    case Operation::kMax:
      return MinOrMax(test_case.operation, a, b, platform);
    case Operation::kF2i:
      return FloatToInt32(a, rounding, platform);
    case Operation::kF2u:
      return FloatToUint32(a, rounding, platform);
    case Operation::kI2f:
      return Int32ToFloat(a, rounding);
    case Operation::kU2f:
      return Uint32ToFloat(a, rounding);
    case Operation::kRint:
      return RoundToIntegralValue(a, rounding);
    case Operation::kNearbyint:
      return NearbyIntegralValue(a, rounding);
    default:
      return Compare(test_case.operation, a, b);
  }
}

}  // namespace

ExpectedResult ExpectedOperation(const OperationCase& test_case, Reading reading, Rounding rounding,
                                 const Platform& platform) {
  ExpectedResult result = CanonicalResult(test_case, reading, rounding, platform);
  // min and max choose their NaN themselves; no other operation gives a NaN of its own.
  const bool picks =
      test_case.operation == Operation::kMin || test_case.operation == Operation::kMax;
  if (platform.nan != NaNRule::kRiscV && reading == Reading::kIeee && result.pattern && !picks &&
      InfoOf(test_case.operation).result == ValueKind::kBinary32 && IsIeeeNaN(*result.pattern)) {
    result.pattern = PlatformNaN(test_case, platform);
  }
  return result;
}

}  // namespace fpw
