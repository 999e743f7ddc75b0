#include "core/model/ExactValue.h"

#include <algorithm>
#include <bit>

#include "core/model/Binary32Operand.h"
#include "core/model/ExpectedOperation.h"
#include "core/model/FloatParts.h"
#include "core/model/SquareRoot.h"

namespace fpw {
namespace {

using Kind = ExactValue::Kind;

// A signed nonzero magnitude, significand x 2^exponent.
struct Term {
  bool negative = false;
  std::uint64_t significand = 0;
  int exponent = 0;
};

constexpr ExactValue Number(const Term& term, bool sticky = false) {
  return {Kind::kNumber, {term.negative, term.exponent, term.significand, sticky}};
}

// The leading bit of a sum's terms: one below bit 62, so that the sum stays below 2^62 and
// a reader may still double the significand.
constexpr int kSumTop = 61;

// x + y, exactly up to a sticky part. Both terms move to leading bits at kSumTop, the
// smaller down to the larger's scale; bits moved out become the sticky part, which a
// difference takes from the next bit up: x - (y + s) = (x - y - 1) + (1 - s).
ExactValue ExactSum(Term x, Term y) {
  const auto normalise = [](Term& term) {
    const int shift = kSumTop + 1 - static_cast<int>(std::bit_width(term.significand));
    term.significand <<= shift;
    term.exponent -= shift;
  };
  normalise(x);
  normalise(y);
  if (y.exponent > x.exponent || (y.exponent == x.exponent && y.significand > x.significand)) {
    std::swap(x, y);
  }
  const int gap = std::min(x.exponent - y.exponent, 63);
  const std::uint64_t moved = y.significand >> gap;
  const bool sticky = (y.significand & ((std::uint64_t{1} << gap) - 1)) != 0;
  const bool subtract = x.negative != y.negative;
  const std::uint64_t sum =
      subtract ? x.significand - moved - std::uint64_t{sticky} : x.significand + moved;
  if (sum == 0 && !sticky) return {Kind::kZero, {}};
  return Number({x.negative, sum, x.exponent}, sticky);
}

// A finite operand of the reading as a term; nothing for a zero.
std::optional<Term> TermOf(std::uint32_t pattern, Reading reading) {
  const FiniteOperand operand = DecodeFinite(pattern, reading);
  if (operand.significand == 0) return std::nullopt;
  return Term{IsNegative(pattern), operand.significand, operand.exponent};
}

bool IsIeeeSpecial(std::uint32_t pattern, Reading reading) {
  return reading == Reading::kIeee && !IsFinitePattern(pattern);
}

ExactValue Sum(std::uint32_t a, std::uint32_t b, Reading reading) {
  if (IsIeeeSpecial(a, reading) || IsIeeeSpecial(b, reading)) return {};
  const std::optional<Term> x = TermOf(a, reading);
  const std::optional<Term> y = TermOf(b, reading);
  if (x && y) return ExactSum(*x, *y);
  if (x || y) return Number(x ? *x : *y);
  return {Kind::kZero, {}};
}

ExactValue Product(std::uint32_t a, std::uint32_t b, Reading reading) {
  if (IsIeeeSpecial(a, reading) || IsIeeeSpecial(b, reading)) return {};
  const std::optional<Term> x = TermOf(a, reading);
  const std::optional<Term> y = TermOf(b, reading);
  if (!x || !y) return {Kind::kZero, {}};
  return Number(
      {x->negative != y->negative, x->significand * y->significand, x->exponent + y->exponent});
}

// The quotient of significands with their leading 1s at bit 23, the dividend's moved up
// by 26 bits: 26 or 27 significant bits, more than any rounding needs, and the remainder
// as the sticky part.
ExactValue Quotient(std::uint32_t a, std::uint32_t b, Reading reading) {
  if (reading == Reading::kIeee && IsFinitePattern(a) && IsInfinityPattern(b)) {
    return {Kind::kZero, {}};
  }
  if (IsIeeeSpecial(a, reading) || IsIeeeSpecial(b, reading)) return {};
  std::optional<Term> x = TermOf(a, reading);
  std::optional<Term> y = TermOf(b, reading);
  if (!y) return {};  // an infinity or a NaN
  if (!x) return {Kind::kZero, {}};
  for (Term* term : {&*x, &*y}) {
    const int shift = kFractionBits + 1 - static_cast<int>(std::bit_width(term->significand));
    term->significand <<= shift;
    term->exponent -= shift;
  }
  constexpr int kShift = 26;
  const std::uint64_t dividend = x->significand << kShift;
  return Number(
      {x->negative != y->negative, dividend / y->significand, x->exponent - y->exponent - kShift},
      dividend % y->significand != 0);
}

// A root of 25 bits and the rest of it as the sticky part, as the square root rounds it.
ExactValue Root(std::uint32_t a) {
  if (IsZeroPattern(a)) return {Kind::kZero, {}};
  if (!IsFinitePattern(a) || IsNegative(a)) return {};
  const FloatParts parts = UnpackNonzeroFinite(a);
  const int scale = (parts.exponent & 1) != 0 ? 25 : 26;
  const IntegerRoot root = IntegerSquareRoot(std::uint64_t{parts.significand} << scale);
  return Number({false, root.root, (parts.exponent - scale) / 2}, !root.exact);
}

ExactValue FusedSum(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  if (!IsFinitePattern(a) || !IsFinitePattern(b) || !IsFinitePattern(c)) return {};
  const ExactValue product = Product(a, b, Reading::kIeee);
  const std::optional<Term> addend = TermOf(c, Reading::kIeee);
  if (product.kind == Kind::kZero) return addend ? Number(*addend) : product;
  const Term product_term = {product.number.negative, product.number.significand,
                             product.number.exponent};
  return addend ? ExactSum(product_term, *addend) : product;
}

ExactValue Integer(bool negative, std::uint64_t magnitude) {
  if (magnitude == 0) return {Kind::kZero, {}};
  return Number({negative, magnitude, 0});
}

// The results that are always exact: the pattern itself.
ExactValue OfExactPattern(std::uint32_t pattern) {
  if (!IsFinitePattern(pattern)) return {};
  if (IsZeroPattern(pattern)) return {Kind::kZero, {}};
  return Number(*TermOf(pattern, Reading::kIeee));
}

}  // namespace

ExactValue ExactValueOf(const OperationCase& test_case, Reading reading) {
  const auto [a, b, c] = test_case.operands;
  switch (test_case.operation) {
    case Operation::kAdd:
      return Sum(a, b, reading);
    case Operation::kSubtract:
      return Sum(a, b ^ kSignBit, reading);
    case Operation::kMultiply:
      return Product(a, b, reading);
    case Operation::kDivide:
      return Quotient(a, b, reading);
    default:
      break;
  }
  if (reading != Reading::kIeee) return {};
  switch (test_case.operation) {
    case Operation::kSqrt:
      return Root(a);
    case Operation::kFma:
      return FusedSum(a, b, c);
    case Operation::kI2f: {
      const bool negative = IsNegative(a);
      return Integer(negative, negative ? (std::uint64_t{1} << 32) - a : a);
    }
    case Operation::kU2f:
      return Integer(false, a);
    case Operation::kRem:
    case Operation::kMin:
    case Operation::kMax: {
      const ExpectedResult result = ExpectedOperation(test_case, reading, Rounding::kNearEven);
      return result.pattern ? OfExactPattern(*result.pattern) : ExactValue{};
    }
    default:
      // Comparisons and conversions to integers give no binary32; rint and nearbyint round
      // to an integral value, not to 24 bits, and have no exact result in these terms.
      return {};
  }
}

}  // namespace fpw
