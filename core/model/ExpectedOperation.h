#pragma once

#include <cstddef>

#include "core/model/Comparisons.h"
#include "core/model/Conversions.h"
#include "core/model/ExceptionFlags.h"
#include "core/model/ExpectedResult.h"
#include "core/model/FusedMultiplyAdd.h"
#include "core/model/OperationCase.h"
#include "core/model/Platform.h"
#include "core/model/Reading.h"
#include "core/model/Remainder.h"
#include "core/model/Rounding.h"
#include "core/model/SquareRoot.h"

namespace fpw {

// The version of the results below, which a run's manifest records, so that a run does not
// resume or join a report whose results an older model gave otherwise. Version 2 rounds to
// odd in rint, f2i and f2u to the odd one of the two integers around an inexact value;
// version 1 rounded toward zero.
inline constexpr int kModelVersion = 2;

// The expected result of a case of any operation, with its flags: a binary32 pattern, 0 or
// 1 for a comparison, or the bits of an int32 or uint32. + - * / are read in either
// reading; every other operation only in the ieee reading, and has no result (nothing) in
// the workbench reading. The platform's choices decide the bits of a NaN result, min and
// max, tininess and the conversions to integers.
//   sqrt 40800000, ieee          -> 40000000, 00
//   f2i 3FC00000, ieee near_even -> 00000002, 01 (inexact)
//   lt 7FC00000 3F800000, ieee   -> 0, 10 (invalid)
//   sqrt FF800001, ieee x86      -> FFC00001, 10
//
// Inline, so that the caller calls the operation itself: a result comes back through the
// caller's memory (core/model/ExpectedResult.h), and a call that passes such a result on is no
// tail call to compilers, which would make this choice of operation a frame of its own.
inline ExpectedResult ExpectedOperation(const OperationCase& test_case, Reading reading,
                                        Rounding rounding, const Platform& platform = {});

// The platform's NaN result for a case whose operation gave a NaN (the canonical one), by the
// platform's NaN rule, the operands in the order it reads them.
std::uint32_t PlatformNaN(const OperationCase& test_case, const Platform& platform);

// The result on a platform whose NaN rule is not RISC-V's: worked out with RISC-V's, its NaN
// then replaced by the platform's. Out of line, so that RISC-V's results take the short way.
ExpectedResult WithPlatformNaN(const OperationCase& test_case, Reading reading, Rounding rounding,
                               const Platform& platform);

// The operations with a symbol, + - * /, lead the enumeration, so that one comparison of the
// operation finds them rather than a look-up of its symbol.
static_assert([] {
  for (std::size_t i = 0; i < kOperations.size(); ++i) {
    if ((kOperations[i].symbol != '\0') != (i <= static_cast<std::size_t>(Operation::kDivide))) {
      return false;
    }
  }
  return true;
}());

// Each way returns its operation's result as it comes, so that the compiler passes it on
// rather than gathering the ways into one result in memory, which stalls every return.

inline ExpectedResult ExpectedOperation(const OperationCase& test_case, Reading reading,
                                        Rounding rounding, const Platform& platform) {
  const auto [a, b, c] = test_case.operands;
  if (platform.nan != NaNRule::kRiscV) [[unlikely]] {
    return WithPlatformNaN(test_case, reading, rounding, platform);
  }
  if (test_case.operation <= Operation::kDivide) {
    return ExpectedWithFlags(test_case, reading, rounding, platform.tininess);
  }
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
