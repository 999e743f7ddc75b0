#include "core/model/Remainder.h"

#include <algorithm>

#include "core/model/ExceptionFlags.h"
#include "core/model/FloatParts.h"

namespace fpw {
namespace {

// How far a partial remainder (below 2^24) is shifted up before each reduction: it stays
// below 2^64.
constexpr int kReductionStep = 40;

// A partial remainder and the parity of the quotient that left it.
struct Reduction {
  std::uint64_t rest;
  bool quotient_odd;
};

// Past one step, the reductions divide by a reciprocal of the divisor, worked out once:
// 2^63 / divisor, below 2^40 for a divisor of 24 bits, so that the rest (below 2^24) times
// it stays below 2^64. Shifting the rest up by at most this many bits, the reciprocal's
// quotient is at most one short.
constexpr int kReciprocalStep = 63 - 24;

// (rest x 2^left) mod divisor, left above kReductionStep, the divisor in [2^23, 2^24).
Reduction ReduceByReciprocal(std::uint64_t rest, std::uint64_t divisor, int left) {
  const std::uint64_t reciprocal = (std::uint64_t{1} << 63) / divisor;
  std::uint64_t quotient = 0;
  for (; left > 0; left -= kReciprocalStep) {
    const int step = std::min(left, kReciprocalStep);
    quotient = rest * reciprocal >> (63 - step);
    rest = (rest << step) - quotient * divisor;
    const bool short_by_one = rest >= divisor;
    rest -= short_by_one ? divisor : 0;
    quotient += short_by_one;
  }
  return {rest, (quotient & 1) != 0};
}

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
    // Both significands of 24 bits with the same unit: the quotient is 0 or 1.
    quotient_odd = rest >= divisor;
    rest -= quotient_odd ? divisor : 0;
    const int left = x.exponent - y.exponent;
    if (left > kReductionStep) {
      const Reduction reduction = ReduceByReciprocal(rest, divisor, left);
      rest = reduction.rest;
      quotient_odd = reduction.quotient_odd;
    } else if (left > 0) {
      const std::uint64_t shifted = rest << left;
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
