/*
 * Works out a case under RISC-V's NaN rule through ExpectedOperation, then puts the platform's own
 * NaN in place of a NaN result, leaving the flags as they came.
 */
#include "core/model/ExpectedOperation.h"

#include "core/model/PatternFields.h"

namespace fpw {

std::uint32_t PlatformNaN(const OperationCase& test_case, const Platform& platform) {
  const auto [a, b, c] = test_case.operands;
  if (test_case.operation == Operation::kFma) return FusedMultiplyAddNaN(a, b, c, platform);
  return NaNResultOf(platform, test_case.operands, InfoOf(test_case.operation).operand_count);
}

ExpectedResult WithPlatformNaN(const OperationCase& test_case, Reading reading, Rounding rounding,
                               const Platform& platform) {
  // ExpectedOperation sends every other NaN rule back here, so passing the platform unchanged
  // would recurse without end.
  Platform canonical = platform;
  canonical.nan = NaNRule::kRiscV;
  ExpectedResult result = ExpectedOperation(test_case, reading, rounding, canonical);
  if (reading != Reading::kIeee) return result;
  // x86's min and max give an operand as it stands, NaN or not.
  const bool as_it_stands =
      platform.min_max == MinMax::kX86 &&
      (test_case.operation == Operation::kMin || test_case.operation == Operation::kMax);
  // Integer results are left alone: an f2u result of 2143289344 has the bits 7FC00000 but is no
  // NaN.
  if (result.pattern && !as_it_stands &&
      InfoOf(test_case.operation).result == ValueKind::kBinary32 && IsIeeeNaN(*result.pattern)) {
    result.pattern = PlatformNaN(test_case, platform);
  }
  return result;
}

}  // namespace fpw
