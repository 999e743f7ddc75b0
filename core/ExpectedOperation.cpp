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

// The result on a platform whose NaN rule is not RISC-V's: worked out with RISC-V's, its NaN
// then replaced by the platform's. x86's min and max give an operand as it stands, NaN or
// not.
[[gnu::noinline]] ExpectedResult WithPlatformNaN(const OperationCase& test_case, Reading reading,
                                                 Rounding rounding, const Platform& platform) {
  Platform canonical = platform;
  canonical.nan = NaNRule::kRiscV;
  ExpectedResult result = ExpectedOperation(test_case, reading, rounding, canonical);
  if (reading != Reading::kIeee) return result;
  const bool as_it_stands =
      platform.min_max == MinMax::kX86 &&
      (test_case.operation == Operation::kMin || test_case.operation == Operation::kMax);
  if (result.pattern && !as_it_stands &&
      InfoOf(test_case.operation).result == ValueKind::kBinary32 && IsIeeeNaN(*result.pattern)) {
    result.pattern = PlatformNaN(test_case, platform);
  }
  return result;
}

}  // namespace

// Each way returns its operation's result as it comes, so that the compiler passes it on
// rather than gathering the ways into one result in memory, which stalls every return.
ExpectedResult ExpectedOperation(const OperationCase& test_case, Reading reading, Rounding rounding,
                                 const Platform& platform) {
  const auto [a, b, c] = test_case.operands;
  const char symbol = InfoOf(test_case.operation).symbol;
  if (platform.nan != NaNRule::kRiscV) [[unlikely]] {
    return WithPlatformNaN(test_case, reading, rounding, platform);
  }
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

}  // namespace fpw
