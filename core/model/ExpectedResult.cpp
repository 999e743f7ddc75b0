#include "core/model/ExpectedResult.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <utility>

#include "core/model/Binary32Operand.h"
#include "core/model/PatternFields.h"
#include "core/model/RoundBinary32.h"

namespace fpw {
namespace {

// The operations, each instantiated for a reading and a rounding. Written for random
// operands as much as for edge cases: the ways that depend on the values (which operand is
// larger, a sum or a difference, how far apart) are selects, and the rare ones (infinities,
// NaNs, zeros) branch off early.
constexpr PackedResult kInvalid = PackedResult::Of(kDefaultNaN, kFlagInvalid);

PackedResult NaNResult(std::uint32_t a, std::uint32_t b) {
  return PackedResult::Of(
      kDefaultNaN, IsSignallingNaN(a) || IsSignallingNaN(b) ? kFlagInvalid : std::uint8_t{0});
}

constexpr std::uint32_t SignOf(bool negative) { return negative ? kSignBit : 0; }

// Both operands normal numbers of the ieee reading: neither zero, subnormal, infinite nor
// NaN. The operations take a shorter way for them.
constexpr bool BothNormal(std::uint32_t a, std::uint32_t b) {
  return ExponentField(a) - 1 < kFieldMask - 1 && ExponentField(b) - 1 < kFieldMask - 1;
}

// -x when `negate`, else x, in two's complement: a difference by arithmetic, as random signs
// would make a branch between sum and difference unpredictable.
constexpr std::uint64_t Negated(std::uint64_t x, bool negate) {
  const std::uint64_t mask = 0 - std::uint64_t{negate};
  return (x ^ mask) - mask;
}

// An exact zero from operands of opposite signs: +0, and -0 in min.
template <Rounding kRounding>
constexpr PackedResult CancelledZero() {
  return PackedResult::Of(SignOf(kRounding == Rounding::kMin));
}

// The sum or difference of two magnitudes, x's significand the larger's, y's `gap` binades
// below: both with their leading bits at bit 62, y's moved to x's scale. Bits moved out
// gather in the lowest bit: with a gap of 2 or more that lies far below the result's last
// bit, and gaps of 0 and 1 lose nothing. The result stands at the scale 2^-kSumAlign of x's
// last bit. Only equal magnitudes cancel to 0.
constexpr int kSumAlign = 62 - kFractionBits;

std::uint64_t AlignedSum(std::uint32_t x_significand, std::uint32_t y_significand, int gap,
                         bool subtract) {
  const std::uint64_t x_bits = std::uint64_t{x_significand} << kSumAlign;
  const std::uint64_t y_unaligned = std::uint64_t{y_significand} << kSumAlign;
  const int shift = std::min(gap, 63);  // 63 leaves only the sticky bit
  const std::uint64_t y_bits =
      y_unaligned >> shift | ((y_unaligned & ((std::uint64_t{1} << shift) - 1)) != 0);
  return x_bits + Negated(y_bits, subtract);
}

// The quotient of significands in [2^23, 2^24), the dividend's moved up by 26 bits: 26 or 27
// significant bits, two more than rounding needs, and the remainder as the sticky fraction.
// (A short quotient is a quick division.)
constexpr int kQuotientShift = 26;

struct SignificandQuotient {
  std::uint64_t quotient;
  bool sticky;
};

SignificandQuotient DivideSignificands(std::uint32_t x_significand, std::uint32_t y_significand) {
  const std::uint64_t dividend = std::uint64_t{x_significand} << kQuotientShift;
  return {dividend / y_significand, dividend % y_significand != 0};
}

// a + b; a difference comes here with b's sign flipped.
template <Reading kReading, Rounding kRounding>
PackedResult Sum(std::uint32_t a, std::uint32_t b, Tininess tininess) {
  constexpr bool kIeee = kReading == Reading::kIeee;
  // Step 1: `larger` the operand of the larger magnitude; the result takes its sign. In both
  // readings the magnitudes' patterns stand in the order of their values.
  const std::uint32_t swap =
      0u - static_cast<std::uint32_t>((a & kMagnitudeMask) < (b & kMagnitudeMask));
  const std::uint32_t larger = a ^ ((a ^ b) & swap);
  const std::uint32_t smaller = b ^ ((a ^ b) & swap);
  const bool subtract = IsNegative(a ^ b);
  if (kIeee && BothNormal(a, b)) [[likely]] {
    // The result's binade follows from where its leading 1 ends up.
    const int larger_field = static_cast<int>(ExponentField(larger));
    const std::uint64_t bits =
        AlignedSum(Fraction(larger) | (kFractionMask + 1), Fraction(smaller) | (kFractionMask + 1),
                   larger_field - static_cast<int>(ExponentField(smaller)), subtract);
    if (bits == 0) return CancelledZero<kRounding>();
    const int leading_zeros = std::countl_zero(bits);
    return RoundIeee<kRounding>(IsNegative(larger), larger_field + 1 - leading_zeros,
                                bits << leading_zeros, tininess);
  }
  if (kIeee && ((a & kMagnitudeMask) >= kInfinity || (b & kMagnitudeMask) >= kInfinity)) {
    if (IsIeeeNaN(a) || IsIeeeNaN(b)) return NaNResult(a, b);
    if (((a ^ b) & kMagnitudeMask) == 0 && a != b) return kInvalid;  // inf - inf
    return PackedResult::Of((a & kMagnitudeMask) == kInfinity ? a : b);
  }
  if (kIeee && (smaller & kMagnitudeMask) == 0) {
    if ((larger & kMagnitudeMask) != 0) return PackedResult::Of(larger);
    // Zeros of one sign keep it; of opposite signs they cancel.
    return subtract ? CancelledZero<kRounding>() : PackedResult::Of(larger);
  }

  // Step 2: the same for subnormal operands and for the workbench reading.
  const FiniteOperand x = DecodeFinite(larger, kReading);
  const FiniteOperand y = DecodeFinite(smaller, kReading);
  const std::uint64_t bits =
      AlignedSum(x.significand, y.significand, x.exponent - y.exponent, subtract);
  if (bits == 0) return kIeee ? CancelledZero<kRounding>() : PackedResult::NoPattern();
  return RoundBinary32Packed<kReading, kRounding>(
      {IsNegative(larger), x.exponent - kSumAlign, bits, false}, tininess);
}

// The product of any operands but two normal numbers of the ieee reading; out of line, so
// that the way for those, nearly every random case, stays short and straight.
template <Reading kReading, Rounding kRounding>
[[gnu::noinline]] PackedResult ProductOfOthers(std::uint32_t a, std::uint32_t b,
                                               Tininess tininess) {
  const bool negative = IsNegative(a ^ b);
  if constexpr (kReading == Reading::kIeee) {
    const std::uint32_t magnitude_a = a & kMagnitudeMask;
    const std::uint32_t magnitude_b = b & kMagnitudeMask;
    if (magnitude_a >= kInfinity || magnitude_b >= kInfinity) {
      if (IsIeeeNaN(a) || IsIeeeNaN(b)) return NaNResult(a, b);
      if (magnitude_a == 0 || magnitude_b == 0) return kInvalid;  // 0 x inf
      return PackedResult::Of(SignOf(negative) | kInfinity);
    }
    if (magnitude_a == 0 || magnitude_b == 0) return PackedResult::Of(SignOf(negative));
  }
  const FiniteOperand x = DecodeFinite(a, kReading);
  const FiniteOperand y = DecodeFinite(b, kReading);
  return RoundBinary32Packed<kReading, kRounding>(
      {negative, x.exponent + y.exponent,
       std::uint64_t{x.significand} * std::uint64_t{y.significand}, false},
      tininess);
}

template <Reading kReading, Rounding kRounding>
PackedResult Product(std::uint32_t a, std::uint32_t b, Tininess tininess) {
  if (kReading != Reading::kIeee || !BothNormal(a, b)) {
    return ProductOfOthers<kReading, kRounding>(a, b, tininess);
  }
  // Two significands of 24 bits: the product is exact in 48, in [2^46, 2^48), and its top bit
  // says which binade.
  const std::uint64_t product = std::uint64_t{Fraction(a) | (kFractionMask + 1)} *
                                std::uint64_t{Fraction(b) | (kFractionMask + 1)};
  const int top = static_cast<int>(product >> 47);
  const int field =
      static_cast<int>(ExponentField(a)) + static_cast<int>(ExponentField(b)) - kBias + top;
  return RoundIeee<kRounding>(IsNegative(a ^ b), field, product << (17 - top), tininess);
}

// The significand with its leading 1 moved to bit 23 (a subnormal's comes up), the
// exponent making up for the move.
FiniteOperand WithLeadingOne(FiniteOperand operand) {
  const int shift = std::countl_zero(operand.significand) - (31 - kFractionBits);
  return {operand.significand << shift, operand.exponent - shift};
}

// The quotient of any operands but two normal numbers of the ieee reading; out of line, as
// ProductOfOthers.
template <Reading kReading, Rounding kRounding>
[[gnu::noinline]] PackedResult QuotientOfOthers(std::uint32_t a, std::uint32_t b,
                                                Tininess tininess) {
  const bool negative = IsNegative(a ^ b);
  if constexpr (kReading == Reading::kIeee) {
    const std::uint32_t magnitude_a = a & kMagnitudeMask;
    const std::uint32_t magnitude_b = b & kMagnitudeMask;
    if (magnitude_a >= kInfinity || magnitude_b >= kInfinity) {
      if (IsIeeeNaN(a) || IsIeeeNaN(b)) return NaNResult(a, b);
      if (magnitude_a == magnitude_b) return kInvalid;  // inf / inf
      return PackedResult::Of(SignOf(negative) | (magnitude_a == kInfinity ? kInfinity : 0));
    }
    if (magnitude_b == 0) {
      if (magnitude_a == 0) return kInvalid;  // 0 / 0
      return PackedResult::Of(SignOf(negative) | kInfinity, kFlagInfinite);
    }
    if (magnitude_a == 0) return PackedResult::Of(SignOf(negative));
  }
  // A subnormal's significand moved up to 24 bits.
  const FiniteOperand x = WithLeadingOne(DecodeFinite(a, kReading));
  const FiniteOperand y = WithLeadingOne(DecodeFinite(b, kReading));
  const auto [quotient, sticky] = DivideSignificands(x.significand, y.significand);
  return RoundBinary32Packed<kReading, kRounding>(
      {negative, x.exponent - y.exponent - kQuotientShift, quotient, sticky}, tininess);
}

template <Reading kReading, Rounding kRounding>
PackedResult Quotient(std::uint32_t a, std::uint32_t b, Tininess tininess) {
  if (kReading != Reading::kIeee || !BothNormal(a, b)) {
    return QuotientOfOthers<kReading, kRounding>(a, b, tininess);
  }
  // The quotient's top bit says which binade.
  const auto [quotient, sticky] =
      DivideSignificands(Fraction(a) | (kFractionMask + 1), Fraction(b) | (kFractionMask + 1));
  const int top = static_cast<int>(quotient >> kQuotientShift);
  const int field =
      static_cast<int>(ExponentField(a)) - static_cast<int>(ExponentField(b)) + kBias - 1 + top;
  return RoundIeee<kRounding>(IsNegative(a ^ b), field,
                              quotient << (64 - kQuotientShift - top) | std::uint64_t{sticky},
                              tininess);
}

template <Reading kReading, Rounding kRounding>
PackedResult Difference(std::uint32_t a, std::uint32_t b, Tininess tininess) {
  return Sum<kReading, kRounding>(a, b ^ kSignBit, tininess);
}

PackedResult NoOperation(std::uint32_t, std::uint32_t, Tininess) {
  return PackedResult::NoPattern();
}

using expected_result_detail::OperationFunction;
using expected_result_detail::OperationRow;

// The operation of each of the four operators, so that a row follows kCaseOperators in
// whatever order it lists them.
template <Reading kReading, Rounding kRounding>
constexpr OperationFunction OperationOf(char op) {
  switch (op) {
    case '+':
      return Sum<kReading, kRounding>;
    case '-':
      return Difference<kReading, kRounding>;
    case '*':
      return Product<kReading, kRounding>;
    default:
      return Quotient<kReading, kRounding>;
  }
}

static_assert(kCaseOperators.size() == 4, "a row names each operator");
template <Reading kReading, Rounding kRounding>
constexpr OperationRow kOperations = {OperationOf<kReading, kRounding>(kCaseOperators[0]),
                                      OperationOf<kReading, kRounding>(kCaseOperators[1]),
                                      OperationOf<kReading, kRounding>(kCaseOperators[2]),
                                      OperationOf<kReading, kRounding>(kCaseOperators[3]),
                                      NoOperation};

template <Reading kReading, std::size_t... kIndex>
constexpr std::array<OperationRow, sizeof...(kIndex)> InEveryRounding(
    std::index_sequence<kIndex...>) {
  static_assert(((kRoundings[kIndex] == static_cast<Rounding>(kIndex)) && ...));
  return {kOperations<kReading, kRoundings[kIndex]>...};
}

template <Reading kReading>
constexpr auto kOperationsByRounding =
    InEveryRounding<kReading>(std::make_index_sequence<kRoundings.size()>());

}  // namespace

namespace expected_result_detail {

// By reading in the order of the enum.
static_assert(static_cast<int>(Reading::kWorkbench) == 0 && static_cast<int>(Reading::kIeee) == 1);
constinit const std::array<std::array<OperationRow, kRoundings.size()>, 2> kOperationTable = {
    kOperationsByRounding<Reading::kWorkbench>, kOperationsByRounding<Reading::kIeee>};

constinit const std::array<std::uint8_t, 256> kOperatorSlot = [] {
  std::array<std::uint8_t, 256> slots{};
  for (std::size_t c = 0; c < slots.size(); ++c) {
    const std::size_t index = OperatorIndex(static_cast<char>(c));
    slots[c] = static_cast<std::uint8_t>(index == kCaseOperators.npos ? kNotAnOperator : index);
  }
  return slots;
}();

}  // namespace expected_result_detail

}  // namespace fpw
