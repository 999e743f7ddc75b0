#include "core/model/FusedMultiplyAdd.h"

#include <algorithm>
#include <bit>

#include "core/model/FloatParts.h"
#include "core/model/RoundBinary32.h"

namespace fpw {
namespace {

// A signed nonzero magnitude, its significand with the leading 1 moved to bit 62 (bit 63
// takes a carry of the sum), and the exponent of its leading bit.
struct Term {
  bool negative = false;
  int top = 0;
  std::uint64_t significand = 0;
};

constexpr int kTopBit = 62;

Term MakeTerm(bool negative, int exponent, std::uint64_t significand) {
  const int width = static_cast<int>(std::bit_width(significand));
  return {negative, exponent + width - 1, significand << (kTopBit + 1 - width)};
}

// The kernel inline, its result packed up to the end: an ExpectedResult returned through
// memory from a call stalls the read after it.
ExpectedResult RoundedIeee(const UnroundedResult& value, Rounding rounding, Tininess tininess) {
  return WithRounding(rounding,
                      [&]<Rounding kRounding>() {
                        return RoundBinary32Packed<Reading::kIeee, kRounding>(value, tininess);
                      })
      .Unpacked();
}

std::uint32_t ZeroOfSum(bool a_negative, bool b_negative, Rounding rounding) {
  if (a_negative == b_negative) return a_negative ? kSignBit : 0;
  return rounding == Rounding::kMin ? kSignBit : 0;
}

// The result when an operand is an infinity or a NaN, the rules in the order they take
// precedence.
ExpectedResult NonFiniteResult(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const std::uint8_t signaling =
      IsSignallingNaN(a) || IsSignallingNaN(b) || IsSignallingNaN(c) ? kFlagInvalid : 0;
  if (IsIeeeNaN(a) || IsIeeeNaN(b)) return {kDefaultNaN, signaling};
  const bool product_negative = IsNegative(a) != IsNegative(b);
  if (IsInfinityPattern(a) || IsInfinityPattern(b)) {
    if (IsZeroPattern(a) || IsZeroPattern(b)) return {kDefaultNaN, kFlagInvalid};
    if (IsIeeeNaN(c)) return {kDefaultNaN, signaling};
    if (IsInfinityPattern(c) && IsNegative(c) != product_negative) {
      return {kDefaultNaN, kFlagInvalid};
    }
    return {kInfinity | (product_negative ? kSignBit : 0), 0};
  }
  if (IsIeeeNaN(c)) return {kDefaultNaN, signaling};
  return {c, 0};  // an infinite addend
}

}  // namespace

ExpectedResult FusedMultiplyAdd(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                Rounding rounding, Tininess tininess) {
  if (!IsFinitePattern(a) || !IsFinitePattern(b) || !IsFinitePattern(c)) {
    return NonFiniteResult(a, b, c);
  }
  const bool product_negative = IsNegative(a) != IsNegative(b);
  if (IsZeroPattern(a) || IsZeroPattern(b)) {
    if (IsZeroPattern(c)) return {ZeroOfSum(product_negative, IsNegative(c), rounding), 0};
    return {c, 0};
  }

  // Step 1: the product exactly, a significand of up to 48 bits.
  const FloatParts a_parts = UnpackNonzeroFinite(a);
  const FloatParts b_parts = UnpackNonzeroFinite(b);
  const Term product = MakeTerm(product_negative, a_parts.exponent + b_parts.exponent,
                                std::uint64_t{a_parts.significand} * b_parts.significand);
  if (IsZeroPattern(c)) {
    return RoundedIeee({product.negative, product.top - kTopBit, product.significand, false},
                       rounding, tininess);
  }

  // Step 2: the addend beside it, the term with the higher leading bit called larger
  // (selects, not branches: random operands make the choice unpredictable).
  const FloatParts c_parts = UnpackNonzeroFinite(c);
  const Term addend = MakeTerm(c_parts.negative, c_parts.exponent, c_parts.significand);
  const bool addend_larger = addend.top > product.top;
  const Term larger = addend_larger ? addend : product;
  const Term smaller = addend_larger ? product : addend;

  // Step 3: the smaller moved down to the larger's scale. Bits moved out gather in bit 0:
  // they are lost only with a gap of more than 15 binades, and then bit 0 lies far below
  // the result's last bit and marks the fraction as a sticky bit does, in a sum and in a
  // difference alike.
  const int gap = std::min(larger.top - smaller.top, 63);
  const std::uint64_t moved_out = smaller.significand & ((std::uint64_t{1} << gap) - 1);
  const std::uint64_t aligned = smaller.significand >> gap | std::uint64_t{moved_out != 0};

  // Step 4: sum or difference; with no gap the smaller may be the larger value, and the
  // difference then changes sign.
  const bool subtract = larger.negative != smaller.negative;
  std::uint64_t sum = subtract ? larger.significand - aligned : larger.significand + aligned;
  if (sum == 0) return {ZeroOfSum(larger.negative, smaller.negative, rounding), 0};
  const bool flipped = subtract && (sum >> 63) != 0;
  if (flipped) sum = 0 - sum;
  return RoundedIeee({larger.negative != flipped, larger.top - kTopBit, sum, false}, rounding,
                     tininess);
}

std::uint32_t FusedMultiplyAddNaN(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                  const Platform& platform) {
  if (platform.nan != NaNRule::kArm) return NaNResultOf(platform, {a, b, c}, 3);
  const bool infinity_times_zero =
      (IsInfinityPattern(a) && IsZeroPattern(b)) || (IsZeroPattern(a) && IsInfinityPattern(b));
  if (infinity_times_zero && IsIeeeNaN(c) && !IsSignallingNaN(c)) return DefaultNaNOf(platform);
  return NaNResultOf(platform, {c, a, b}, 3);
}

}  // namespace fpw
