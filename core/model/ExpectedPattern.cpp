/*
 * Drops the flags of ExpectedWithFlags, so the default tininess, which bears only on underflow,
 * serves here.
 */
#include "core/model/ExpectedPattern.h"

#include "core/model/ExpectedResult.h"

namespace fpw {

std::optional<std::uint32_t> ExpectedPattern(const OperationCase& test_case, Reading reading,
                                             Rounding rounding) {
  return ExpectedWithFlags(test_case, reading, rounding).pattern;
}

}  // namespace fpw
