#include "core/ExactResult.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "core/PatternFields.h"
#include "core/StrictIeee.h"

#if FLT_EVAL_METHOD != 0
#error "The exact result needs double operations rounded to double, without excess precision"
#endif

namespace fpw {
namespace {

using Kind = ExactResult::Kind;

// An operand as the reading sees it. `value` is exact; in the ieee reading it is ±0.0
// for a zero and unused for an infinity or a NaN.
struct Operand {
  Kind kind = Kind::kNumber;
  bool negative = false;
  double value = 0;
};

// The double with the sign, exponent and fraction of a pattern whose exponent field is
// read as 2^(field - 127) x 1.f: exact for every field, 0 and 255 included.
double NormalisedValue(std::uint32_t pattern) {
  constexpr int kDoubleBias = 1023;
  constexpr int kFractionShift = 52 - kFractionBits;
  const std::uint64_t sign = IsNegative(pattern) ? std::uint64_t{1} << 63 : 0;
  const std::uint64_t field = ExponentField(pattern) + (kDoubleBias - kBias);
  return std::bit_cast<double>(sign | field << 52 |
                               std::uint64_t{Fraction(pattern)} << kFractionShift);
}

Operand Decode(std::uint32_t pattern, Reading reading) {
  const std::uint32_t field = ExponentField(pattern);
  const bool negative = IsNegative(pattern);
  if (reading == Reading::kWorkbench || (field != 0 && field != kFieldMask)) {
    return {Kind::kNumber, negative, NormalisedValue(pattern)};
  }
  if (field == kFieldMask) {
    return {Fraction(pattern) == 0 ? Kind::kInfinity : Kind::kNaN, negative, 0};
  }
  // Field 0: zero or subnormal, fraction x 2^-149.
  const double magnitude = static_cast<double>(Fraction(pattern)) * 0x1p-149;
  return {magnitude == 0 ? Kind::kZero : Kind::kNumber, negative,
          negative ? -magnitude : magnitude};
}

bool IsFinite(const Operand& operand) {
  return operand.kind == Kind::kNumber || operand.kind == Kind::kZero;
}

int SignumOf(double x) { return (x > 0) - (x < 0); }

ExactResult Number(double value, int tail_along_value) {
  // The tail is given along the signed value; the result holds it along the magnitude.
  const bool negative = value < 0;
  return {Kind::kNumber, negative, std::fabs(value),
          negative ? -tail_along_value : tail_along_value};
}

ExactResult Special(Kind kind, bool negative = false) { return {kind, negative, 0, 0}; }

// a + b for finite a and b (b already negated for a difference).
ExactResult Sum(double a, double b) {
  const double sum = a + b;
  if (sum == 0) {
    // Only two zeros of one sign sum to a zero of that sign; every other exact zero is
    // a cancellation.
    if (a == 0 && b == 0 && std::signbit(a) == std::signbit(b)) {
      return Special(Kind::kZero, std::signbit(a));
    }
    return Special(Kind::kCancellation);
  }
  // TwoSum: the rounding error of the sum, exactly, whatever the order of magnitudes.
  const double b_part = sum - a;
  const double error = (a - (sum - b_part)) + (b - b_part);
  return Number(sum, SignumOf(error));
}

ExactResult Product(double a, double b) {
  // Two 24-bit significands give at most 48 bits: the double product is exact.
  const double product = a * b;
  if (product == 0) return Special(Kind::kZero, std::signbit(a) != std::signbit(b));
  return Number(product, 0);
}

ExactResult Quotient(double a, double b) {
  const bool negative = std::signbit(a) != std::signbit(b);
  if (a == 0) return Special(b == 0 ? Kind::kNaN : Kind::kZero, negative);
  if (b == 0) return Special(Kind::kInfinity, negative);
  const double quotient = a / b;
  // The remainder a - q*b is exact, and the exact quotient is q + remainder / b. (A
  // quotient of 24-bit significands that is not exact lies too far from every pattern
  // and every midpoint for q to reach one, but the remainder spares relying on that.)
  const double remainder = std::fma(-quotient, b, a);
  return Number(quotient, SignumOf(remainder) * (b < 0 ? -1 : 1));
}

// The ieee results of operands of which one at least is an infinity or a NaN.
ExactResult NonFinite(const Operand& a, char op, const Operand& b) {
  if (a.kind == Kind::kNaN || b.kind == Kind::kNaN) return Special(Kind::kNaN);
  const bool a_infinite = a.kind == Kind::kInfinity;
  const bool b_infinite = b.kind == Kind::kInfinity;
  const bool signs_differ = a.negative != b.negative;
  switch (op) {
    case '+':
    case '-': {
      const bool b_negative = op == '-' ? !b.negative : b.negative;
      if (a_infinite && b_infinite && a.negative != b_negative) return Special(Kind::kNaN);
      return Special(Kind::kInfinity, a_infinite ? a.negative : b_negative);
    }
    case '*':
      if (a.kind == Kind::kZero || b.kind == Kind::kZero) return Special(Kind::kNaN);
      return Special(Kind::kInfinity, signs_differ);
    default:  // '/'
      if (a_infinite && b_infinite) return Special(Kind::kNaN);
      return Special(a_infinite ? Kind::kInfinity : Kind::kZero, signs_differ);
  }
}

}  // namespace

ExactResult ExactOperation(const TestCase& test_case, Reading reading) {
  const char op = test_case.op;
  if (!IsCaseOperator(op)) return Special(Kind::kNaN);
  const Operand a = Decode(test_case.a, reading);
  const Operand b = Decode(test_case.b, reading);
  if (!IsFinite(a) || !IsFinite(b)) return NonFinite(a, op, b);
  switch (op) {
    case '+':
      return Sum(a.value, b.value);
    case '-':
      return Sum(a.value, -b.value);
    case '*':
      return Product(a.value, b.value);
    default:
      return Quotient(a.value, b.value);
  }
}

}  // namespace fpw
