#include "core/ExpectedResult.h"

#include <bit>
#include <utility>

#include "core/Binary32Operand.h"
#include "core/PatternFields.h"
#include "core/RoundBinary32.h"

namespace fpw {
namespace {

constexpr ExpectedResult kInvalid = {kDefaultNaN, kFlagInvalid};

// How the operations below round their exact results.
struct Rounder {
  Reading reading;
  Rounding rounding;
  Tininess tininess;

  ExpectedResult operator()(bool negative, int exponent, std::uint64_t significand,
                            bool sticky = false) const {
    return RoundBinary32({negative, exponent, significand, sticky}, reading, rounding, tininess);
  }
};

ExpectedResult NaNResult(std::uint32_t a, std::uint32_t b) {
  return {kDefaultNaN, IsSignallingNaN(a) || IsSignallingNaN(b) ? kFlagInvalid : std::uint8_t{0}};
}

std::uint32_t SignOf(bool negative) { return negative ? kSignBit : 0; }

// x >> shift with every bit shifted out gathered into the lowest bit, for any shift.
std::uint64_t ShiftRightSticky(std::uint64_t x, int shift) {
  if (shift >= 64) return x != 0;
  return x >> shift | ((x & ((std::uint64_t{1} << shift) - 1)) != 0);
}

// a + b; a difference comes here with b's sign flipped.
ExpectedResult Sum(std::uint32_t a, std::uint32_t b, const Rounder& round) {
  const bool ieee = round.reading == Reading::kIeee;
  std::uint32_t magnitude_a = a & kMagnitudeMask;
  std::uint32_t magnitude_b = b & kMagnitudeMask;
  if (ieee && (magnitude_a >= kInfinity || magnitude_b >= kInfinity)) {
    if (IsIeeeNaN(a) || IsIeeeNaN(b)) return NaNResult(a, b);
    if (magnitude_a == magnitude_b && a != b) return kInvalid;  // inf - inf
    return {magnitude_a == kInfinity ? a : b, 0};
  }
  // Step 1: A the larger magnitude; the result takes its sign. In both readings the
  // magnitudes' patterns stand in the order of their values.
  if (magnitude_a < magnitude_b) {
    std::swap(a, b);
    std::swap(magnitude_a, magnitude_b);
  }
  const bool subtract = ((a ^ b) & kSignBit) != 0;
  if (ieee && magnitude_b == 0) {
    if (magnitude_a != 0) return {a, 0};
    // Zeros of one sign keep it; of opposite signs they cancel.
    return {subtract ? SignOf(round.rounding == Rounding::kMin) : a, 0};
  }

  // Step 2: both significands with their leading bits at bit 62, B's shifted to A's scale.
  // A shift beyond the 24 bits of A and the guard bits below only moves B into the sticky
  // bit, and the exact differences with gaps of 0 and 1 lose nothing.
  constexpr int kAlign = 62 - kFractionBits;
  const FiniteOperand x = DecodeFinite(magnitude_a, round.reading);
  const FiniteOperand y = DecodeFinite(magnitude_b, round.reading);
  const std::uint64_t x_bits = std::uint64_t{x.significand} << kAlign;
  const std::uint64_t y_bits =
      ShiftRightSticky(std::uint64_t{y.significand} << kAlign, x.exponent - y.exponent);

  // Step 3: the sum or difference of magnitudes, rounded. Only equal magnitudes cancel.
  const std::uint64_t bits = subtract ? x_bits - y_bits : x_bits + y_bits;
  if (bits == 0) {
    if (!ieee) return {};
    return {SignOf(round.rounding == Rounding::kMin), 0};
  }
  return round(IsNegative(a), x.exponent - kAlign, bits);
}

ExpectedResult Product(std::uint32_t a, std::uint32_t b, const Rounder& round) {
  const bool negative = IsNegative(a ^ b);
  if (round.reading == Reading::kIeee) {
    const std::uint32_t magnitude_a = a & kMagnitudeMask;
    const std::uint32_t magnitude_b = b & kMagnitudeMask;
    if (magnitude_a >= kInfinity || magnitude_b >= kInfinity) {
      if (IsIeeeNaN(a) || IsIeeeNaN(b)) return NaNResult(a, b);
      if (magnitude_a == 0 || magnitude_b == 0) return kInvalid;  // 0 x inf
      return {SignOf(negative) | kInfinity, 0};
    }
    if (magnitude_a == 0 || magnitude_b == 0) return {SignOf(negative), 0};
  }
  // Two significands of at most 24 bits: the product is exact in 48.
  const FiniteOperand x = DecodeFinite(a, round.reading);
  const FiniteOperand y = DecodeFinite(b, round.reading);
  return round(negative, x.exponent + y.exponent,
               std::uint64_t{x.significand} * std::uint64_t{y.significand});
}

// The significand with its leading 1 moved to bit 23 (a subnormal's comes up), the
// exponent making up for the move.
FiniteOperand WithLeadingOne(FiniteOperand operand) {
  const int shift = std::countl_zero(operand.significand) - (31 - kFractionBits);
  return {operand.significand << shift, operand.exponent - shift};
}

ExpectedResult Quotient(std::uint32_t a, std::uint32_t b, const Rounder& round) {
  const bool negative = IsNegative(a ^ b);
  if (round.reading == Reading::kIeee) {
    const std::uint32_t magnitude_a = a & kMagnitudeMask;
    const std::uint32_t magnitude_b = b & kMagnitudeMask;
    if (magnitude_a >= kInfinity || magnitude_b >= kInfinity) {
      if (IsIeeeNaN(a) || IsIeeeNaN(b)) return NaNResult(a, b);
      if (magnitude_a == magnitude_b) return kInvalid;  // inf / inf
      return {SignOf(negative) | (magnitude_a == kInfinity ? kInfinity : 0), 0};
    }
    if (magnitude_b == 0) {
      if (magnitude_a == 0) return kInvalid;  // 0 / 0
      return {SignOf(negative) | kInfinity, kFlagInfinite};
    }
    if (magnitude_a == 0) return {SignOf(negative), 0};
  }
  // Both significands in [2^23, 2^24): the integer quotient of A's moved up by 40 bits has
  // 40 or 41 significant bits, more than rounding needs, and the remainder is the sticky
  // fraction below them.
  constexpr int kQuotientShift = 40;
  const FiniteOperand x = WithLeadingOne(DecodeFinite(a, round.reading));
  const FiniteOperand y = WithLeadingOne(DecodeFinite(b, round.reading));
  const std::uint64_t dividend = std::uint64_t{x.significand} << kQuotientShift;
  const std::uint64_t quotient = dividend / y.significand;
  const bool sticky = quotient * y.significand != dividend;
  return round(negative, x.exponent - y.exponent - kQuotientShift, quotient, sticky);
}

}  // namespace

ExpectedResult ExpectedWithFlags(const TestCase& test_case, Reading reading, Rounding rounding,
                                 Tininess tininess) {
  const Rounder round{reading, rounding, tininess};
  switch (test_case.op) {
    case '+':
      return Sum(test_case.a, test_case.b, round);
    case '-':
      return Sum(test_case.a, test_case.b ^ kSignBit, round);
    case '*':
      return Product(test_case.a, test_case.b, round);
    case '/':
      return Quotient(test_case.a, test_case.b, round);
    default:
      return {};
  }
}

}  // namespace fpw
