#include "core/formats/FormatArithmetic.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/formats/FormatNaN.h"

namespace fpw {
namespace {

int BitWidth(Wide value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  return high != 0 ? 64 + static_cast<int>(std::bit_width(high))
                   : static_cast<int>(std::bit_width(static_cast<std::uint64_t>(value)));
}

std::uint8_t InvalidIf(bool invalid) { return invalid ? kFlagInvalid : std::uint8_t{0}; }

bool AnySignalling(const FormatLayout& f, std::uint64_t a, std::uint64_t b, std::uint64_t c = 0) {
  return IsSignallingIn(f, a) || IsSignallingIn(f, b) || IsSignallingIn(f, c);
}

WideResult Invalid(const FormatLayout& f, const Platform& platform) {
  return {DefaultNaNIn(f, platform), kFlagInvalid};
}

std::uint64_t ZeroOfSum(const FormatLayout& f, bool a_negative, bool b_negative,
                        Rounding rounding) {
  if (a_negative == b_negative) return a_negative ? f.sign : 0;
  return rounding == Rounding::kMin ? f.sign : 0;
}

// The 8-bit formats raise no flags.
WideResult Judged(const FormatLayout& f, WideResult result) {
  if (f.eight_bit) result.flags = 0;
  return result;
}

// An exact signed value significand x 2^exponent, the significand below 2^126.
struct Term {
  bool negative;
  int exponent;
  Wide significand;
};

// The sum of two nonzero terms, rounded once. Each is moved up to its leading 1 at bit 125
// (its lowest bits then 0); the one with the lower leading bit is moved down to the other's
// scale, the bits moved out gathered in bit 0. Only a gap of two binades or more loses
// bits, and then the sum keeps its leading bit at 124 or above, so that bit 0 marks a
// fraction far below the last kept bit, in a sum and in a difference alike (the larger
// term is even and the moved one odd, so that no borrow reaches the kept bits).
WideResult SumOf(const FormatLayout& f, Term x, Term y, const RoundingChoice& choice) {
  constexpr int kTop = 125;
  for (Term* t : {&x, &y}) {
    const int shift = kTop + 1 - BitWidth(t->significand);
    t->significand <<= shift;
    t->exponent -= shift;
  }
  if (y.exponent > x.exponent) std::swap(x, y);
  const int gap = x.exponent - y.exponent;
  Wide aligned = Wide{1};
  if (gap < 127) {
    const Wide lost = y.significand & ((Wide{1} << gap) - 1);
    aligned = y.significand >> gap | Wide{lost != 0};
  }
  bool negative = x.negative;
  Wide sum = 0;
  if (x.negative == y.negative) {
    sum = x.significand + aligned;
  } else if (aligned > x.significand) {
    sum = aligned - x.significand;
    negative = y.negative;
  } else {
    sum = x.significand - aligned;
  }
  if (sum == 0) return {ZeroOfSum(f, x.negative, y.negative, choice.rounding), 0};
  return RoundToFormat(f, {negative, x.exponent, sum, false}, choice);
}

Term TermOf(const FormatLayout& f, std::uint64_t pattern) {
  const FormatParts parts = UnpackIn(f, pattern);
  return {parts.negative, parts.exponent, Wide{parts.significand}};
}

// The square root of m (below 2^127): the largest r with r^2 <= m, and whether r^2 == m.
struct Root {
  std::uint64_t root;
  bool exact;
};

Root IntegerRoot(Wide m) {
  auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(m)));
  while (Wide{r} * r > m) --r;
  while (Wide{r + 1} * (r + 1) <= m) ++r;
  return {r, Wide{r} * r == m};
}

}  // namespace

WideResult AddIn(const FormatLayout& f, std::uint64_t a, std::uint64_t b,
                 const RoundingChoice& choice, const Platform& platform) {
  if (IsNaNIn(f, a) || IsNaNIn(f, b)) {
    return Judged(f, {NaNResultIn(f, platform, {a, b, 0}, 2), InvalidIf(AnySignalling(f, a, b))});
  }
  if (IsInfinityIn(f, a) || IsInfinityIn(f, b)) {
    if (IsInfinityIn(f, a) && IsInfinityIn(f, b) && IsNegativeIn(f, a) != IsNegativeIn(f, b)) {
      return Judged(f, Invalid(f, platform));
    }
    return {IsInfinityIn(f, a) ? a : b, 0};
  }
  if (IsZeroIn(f, a) && IsZeroIn(f, b)) {
    return {ZeroOfSum(f, IsNegativeIn(f, a), IsNegativeIn(f, b), choice.rounding), 0};
  }
  if (IsZeroIn(f, a)) return {b, 0};
  if (IsZeroIn(f, b)) return {a, 0};
  return SumOf(f, TermOf(f, a), TermOf(f, b), choice);
}

WideResult SubtractIn(const FormatLayout& f, std::uint64_t a, std::uint64_t b,
                      const RoundingChoice& choice, const Platform& platform) {
  if (IsNaNIn(f, b)) return AddIn(f, a, b, choice, platform);  // b's NaN as it stands
  return AddIn(f, a, b ^ f.sign, choice, platform);
}

WideResult MultiplyIn(const FormatLayout& f, std::uint64_t a, std::uint64_t b,
                      const RoundingChoice& choice, const Platform& platform) {
  if (IsNaNIn(f, a) || IsNaNIn(f, b)) {
    return Judged(f, {NaNResultIn(f, platform, {a, b, 0}, 2), InvalidIf(AnySignalling(f, a, b))});
  }
  const std::uint64_t sign = IsNegativeIn(f, a) != IsNegativeIn(f, b) ? f.sign : 0;
  if (IsInfinityIn(f, a) || IsInfinityIn(f, b)) {
    if (IsZeroIn(f, a) || IsZeroIn(f, b)) return Judged(f, Invalid(f, platform));
    return {sign | f.infinity, 0};
  }
  if (IsZeroIn(f, a) || IsZeroIn(f, b)) return {sign, 0};
  const FormatParts x = UnpackIn(f, a);
  const FormatParts y = UnpackIn(f, b);
  return RoundToFormat(
      f, {sign != 0, x.exponent + y.exponent, Wide{x.significand} * y.significand, false}, choice);
}

WideResult DivideIn(const FormatLayout& f, std::uint64_t a, std::uint64_t b,
                    const RoundingChoice& choice, const Platform& platform) {
  if (IsNaNIn(f, a) || IsNaNIn(f, b)) {
    return Judged(f, {NaNResultIn(f, platform, {a, b, 0}, 2), InvalidIf(AnySignalling(f, a, b))});
  }
  const std::uint64_t sign = IsNegativeIn(f, a) != IsNegativeIn(f, b) ? f.sign : 0;
  if (IsInfinityIn(f, a)) {
    if (IsInfinityIn(f, b)) return Judged(f, Invalid(f, platform));
    return {sign | f.infinity, 0};
  }
  if (IsInfinityIn(f, b)) return {sign, 0};
  if (IsZeroIn(f, b)) {
    if (IsZeroIn(f, a)) return Judged(f, Invalid(f, platform));
    return Judged(f, {sign | f.infinity, kFlagInfinite});
  }
  if (IsZeroIn(f, a)) return {sign, 0};
  // Both significands with their leading 1 at bit 63: the quotient of the dividend moved up
  // by 64 more has 64 or 65 bits, the remainder its sticky fraction.
  FormatParts x = UnpackIn(f, a);
  FormatParts y = UnpackIn(f, b);
  for (FormatParts* p : {&x, &y}) {
    const int shift = std::countl_zero(p->significand);
    p->significand <<= shift;
    p->exponent -= shift;
  }
  const Wide dividend = Wide{x.significand} << 64;
  const Wide quotient = dividend / y.significand;
  const bool sticky = dividend % y.significand != 0;
  return RoundToFormat(f, {sign != 0, x.exponent - y.exponent - 64, quotient, sticky}, choice);
}

WideResult SqrtIn(const FormatLayout& f, std::uint64_t a, const RoundingChoice& choice,
                  const Platform& platform) {
  if (IsNaNIn(f, a)) {
    return Judged(f, {NaNResultIn(f, platform, {a, 0, 0}, 1), InvalidIf(IsSignallingIn(f, a))});
  }
  if (IsZeroIn(f, a)) return {a, 0};
  if (IsNegativeIn(f, a)) return Judged(f, Invalid(f, platform));
  if (IsInfinityIn(f, a)) return {a, 0};
  // The significand moved up to bit 125 or 126, so that the exponent left is even: its
  // root has 63 bits, far more than the format keeps, and a remainder for the sticky bit.
  const FormatParts x = UnpackIn(f, a);
  int shift = 126 - BitWidth(Wide{x.significand});
  if (((x.exponent - shift) & 1) != 0) ++shift;
  const Root root = IntegerRoot(Wide{x.significand} << shift);
  return RoundToFormat(f, {false, (x.exponent - shift) / 2, Wide{root.root}, !root.exact}, choice);
}

WideResult FmaIn(const FormatLayout& f, std::uint64_t a, std::uint64_t b, std::uint64_t c,
                 const RoundingChoice& choice, const Platform& platform) {
  const bool product_negative = IsNegativeIn(f, a) != IsNegativeIn(f, b);
  if (!IsFiniteIn(f, a) || !IsFiniteIn(f, b) || !IsFiniteIn(f, c)) {
    const bool infinity_times_zero =
        (IsInfinityIn(f, a) && IsZeroIn(f, b)) || (IsZeroIn(f, a) && IsInfinityIn(f, b));
    const bool any_nan = IsNaNIn(f, a) || IsNaNIn(f, b) || IsNaNIn(f, c);
    std::uint8_t flags = InvalidIf(AnySignalling(f, a, b, c));
    if (!IsNaNIn(f, a) && !IsNaNIn(f, b) && infinity_times_zero) flags = kFlagInvalid;
    const bool product_infinite = IsInfinityIn(f, a) || IsInfinityIn(f, b);
    if (!any_nan && product_infinite && IsInfinityIn(f, c) &&
        IsNegativeIn(f, c) != product_negative) {
      flags = kFlagInvalid;
    }
    if (any_nan || flags == kFlagInvalid) {
      std::uint64_t nan = 0;
      if (platform.nan == NaNRule::kArm) {
        const bool quiet_c = IsNaNIn(f, c) && !IsSignallingIn(f, c);
        nan = infinity_times_zero && quiet_c ? DefaultNaNIn(f, platform)
                                             : NaNResultIn(f, platform, {c, a, b}, 3);
      } else {
        nan = NaNResultIn(f, platform, {a, b, c}, 3);
      }
      return Judged(f, {nan, flags});
    }
    if (product_infinite) return {f.infinity | (product_negative ? f.sign : 0), 0};
    return {c, 0};
  }
  if (IsZeroIn(f, a) || IsZeroIn(f, b)) {
    if (IsZeroIn(f, c))
      return {ZeroOfSum(f, product_negative, IsNegativeIn(f, c), choice.rounding), 0};
    return {c, 0};
  }
  const FormatParts x = UnpackIn(f, a);
  const FormatParts y = UnpackIn(f, b);
  const Term product{product_negative, x.exponent + y.exponent,
                     Wide{x.significand} * y.significand};
  if (IsZeroIn(f, c)) {
    return RoundToFormat(f, {product.negative, product.exponent, product.significand, false},
                         choice);
  }
  return SumOf(f, product, TermOf(f, c), choice);
}

WideResult RemIn(const FormatLayout& f, std::uint64_t a, std::uint64_t b,
                 const Platform& platform) {
  if (IsNaNIn(f, a) || IsNaNIn(f, b)) {
    return Judged(f, {NaNResultIn(f, platform, {a, b, 0}, 2), InvalidIf(AnySignalling(f, a, b))});
  }
  if (IsInfinityIn(f, a) || IsZeroIn(f, b)) return Judged(f, Invalid(f, platform));
  if (IsZeroIn(f, a) || IsInfinityIn(f, b)) return {a, 0};
  FormatParts x = UnpackIn(f, a);
  FormatParts y = UnpackIn(f, b);
  for (FormatParts* p : {&x, &y}) {
    const int shift = f.fraction_bits + 1 - static_cast<int>(std::bit_width(p->significand));
    p->significand <<= shift;
    p->exponent -= shift;
  }
  // |b| >= 2^(ey + p - 1) > 2 |a| when ey exceeds ex by two or more: n is 0.
  if (y.exponent - x.exponent >= 2) return {a, 0};

  // Step 1: |a| mod |b| in units of 2^unit, and the parity of the truncated quotient; a
  // partial remainder below 2^55 moved up by at most 72 stays below 2^127.
  constexpr int kReductionStep = 72;
  const int unit = std::min(x.exponent, y.exponent);
  const Wide divisor = Wide{y.significand} << (y.exponent - unit);
  Wide rest = x.significand;
  bool quotient_odd = false;
  if (x.exponent >= y.exponent) {
    quotient_odd = (rest / divisor & 1) != 0;
    rest %= divisor;
    for (int left = x.exponent - y.exponent; left > 0; left -= kReductionStep) {
      const Wide shifted = rest << std::min(left, kReductionStep);
      quotient_odd = (shifted / divisor & 1) != 0;
      rest = shifted % divisor;
    }
  }

  // Step 2: to the nearest multiple of |b|, the even one at a tie.
  bool negative = x.negative;
  if (2 * rest > divisor || (2 * rest == divisor && quotient_odd)) {
    rest = divisor - rest;
    negative = !negative;
  }
  if (rest == 0) return {negative ? f.sign : 0, 0};
  return Judged(f, RoundToFormat(f, {negative, unit, rest, false}, {}));
}

}  // namespace fpw
