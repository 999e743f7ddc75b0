#include "core/model/Remainder.h"

#include <algorithm>

#include "core/model/ExceptionFlags.h"
#include "core/model/FloatParts.h"

namespace fpw {
namespace {

// How far a partial remainder (below 2^24) is shifted up before each reduction: it stays
// below 2^63.
constexpr int kReductionStep = 39;

}  // namespace

ExpectedResult IeeeRemainder(std::uint32_t a, std::uint32_t b) {
  if (IsIeeeNaN(a) || IsIeeeNaN(b)) {
    return {kDefaultNaN, IsSignallingNaN(a) || IsSignallingNaN(b) ? kFlagInvalid : std::uint8_t{0}};
  }
  if (IsInfinityPattern(a) || IsZeroPattern(b)) return {kDefaultNaN, kFlagInvalid};
  if (IsZeroPattern(a) || IsInfinityPattern(b)) return {a, 0};

  const FloatParts x = UnpackNonzeroFinite(a);
  const FloatParts y = UnpackNonzeroFinite(b);
  // |b| >= 2^(ey + 23) > 2 |a| when ey exceeds ex by two or more: n is 0.
  if (y.exponent - x.exponent >= 2) return {a, 0};

  // Step 1: |a| mod |b| in units of 2^unit, and the parity of the truncated quotient.
  const int unit = std::min(x.exponent, y.exponent);
  const std::uint64_t divisor = std::uint64_t{y.significand} << (y.exponent - unit);
  std::uint64_t rest = x.significand;
  bool quotient_odd = false;
  if (x.exponent >= y.exponent) {
    quotient_odd = (rest / divisor & 1) != 0;
    rest %= divisor;
    for (int left = x.exponent - y.exponent; left > 0; left -= kReductionStep) {
      const std::uint64_t shifted = rest << std::min(left, kReductionStep);
      quotient_odd = (shifted / divisor & 1) != 0;
      rest = shifted % divisor;
    }
  }

  // Step 2: to the nearest multiple of |b|, the even one at a tie. Past half, the remainder
  // is |b| less and of the other sign.
  bool negative = x.negative;
  if (2 * rest > divisor || (2 * rest == divisor && quotient_odd)) {
    rest = divisor - rest;
    negative = !negative;
  }
  return {PackExact(negative, rest, unit), 0};
}

}  // namespace fpw
