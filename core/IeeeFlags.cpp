/*
 * Runs one operation in the host's floating-point environment under the requested rounding mode
 * and reads back the exceptions it raised. The caller's rounding mode is restored afterwards; its
 * exception flags are not, as they are cleared before the operation.
 */
#include "core/IeeeFlags.h"

#include <bit>
#include <cfenv>

#include "core/StrictIeee.h"

namespace fpw {
namespace {

std::optional<int> HostRounding(Rounding rounding) {
  switch (rounding) {
    case Rounding::kNearEven:
      return FE_TONEAREST;
    case Rounding::kMinMag:
      return FE_TOWARDZERO;
    case Rounding::kMin:
      return FE_DOWNWARD;
    case Rounding::kMax:
      return FE_UPWARD;
    case Rounding::kNearMaxMag:
    case Rounding::kOdd:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::uint8_t> IeeeExceptionFlags(const TestCase& test_case, Rounding rounding) {
  const std::optional<int> mode = HostRounding(rounding);
  // Leaves before the environment is touched, so there is nothing to restore.
  if (!mode) return std::nullopt;
  // Volatile, so that the compiler neither folds the operation nor moves it across the
  // reads of the floating-point environment.
  volatile float a = std::bit_cast<float>(test_case.a);
  volatile float b = std::bit_cast<float>(test_case.b);
  volatile float result = 0;
  const int saved_mode = std::fegetround();
  std::fesetround(*mode);
  // Exception flags are sticky: without this, those of earlier arithmetic would count as this
  // operation's.
  std::feclearexcept(FE_ALL_EXCEPT);
  switch (test_case.op) {
    case '+':
      result = a + b;
      break;
    case '-':
      result = a - b;
      break;
    case '*':
      result = a * b;
      break;
    default:
      result = a / b;
  }
  const int raised = std::fetestexcept(FE_ALL_EXCEPT);
  std::fesetround(saved_mode);
  static_cast<void>(result);
  // The FE_ masks vary by platform, so each is mapped to a fixed bit; an overflow also raises
  // inexact, giving 4 + 1 = 5.
  return static_cast<std::uint8_t>(
      ((raised & FE_INEXACT) ? 1 : 0) | ((raised & FE_UNDERFLOW) ? 2 : 0) |
      ((raised & FE_OVERFLOW) ? 4 : 0) | ((raised & FE_DIVBYZERO) ? 8 : 0) |
      ((raised & FE_INVALID) ? 16 : 0));
}

}  // namespace fpw
