/*
 * Works out a case's exact result, then rounds it once to a 32-bit pattern.
 */
#include "core/ExactResult.h"
#include "core/RoundToPattern.h"
#include "core/StrictIeee.h"
#include "core/Verdict.h"

namespace fpw {

std::optional<std::uint32_t> ExpectedPattern(const TestCase& test_case, Reading reading,
                                             Rounding rounding) {
  if (!IsCaseOperator(test_case.op)) return std::nullopt;
  // Also nothing where the workbench reading has no pattern, such as an exact zero.
  return RoundToPattern(ExactOperation(test_case, reading), reading, rounding);
}

}  // namespace fpw
