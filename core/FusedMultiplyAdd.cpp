#include "core/FusedMultiplyAdd.h"

#include <bit>
#include <optional>
#include <utility>

#include "core/FloatParts.h"
#include "core/RoundBinary32.h"

namespace fpw {
namespace {

// A signed magnitude significand x 2^exponent.
struct Term {
  bool negative = false;
  int exponent = 0;
  std::uint64_t significand = 0;

  int Top() const { return exponent + static_cast<int>(std::bit_width(significand)); }
};

// The bit of the window the larger term's leading bit is placed on; the one above takes a
// carry.
constexpr int kWindowTop = 62;

std::uint32_t ZeroOfSum(bool a_negative, bool b_negative, Rounding rounding) {
  if (a_negative == b_negative) return a_negative ? kSignBit : 0;
  return rounding == Rounding::kMin ? kSignBit : 0;
}

// The special operands, in the order their rules take precedence; nothing when all three
// are finite.
std::optional<ExpectedResult> SpecialResult(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const std::uint8_t signaling =
      IsSignallingNaN(a) || IsSignallingNaN(b) || IsSignallingNaN(c) ? kFlagInvalid : 0;
  if (IsIeeeNaN(a) || IsIeeeNaN(b)) return ExpectedResult{kDefaultNaN, signaling};
  const bool product_negative = IsNegative(a) != IsNegative(b);
  if (IsInfinityPattern(a) || IsInfinityPattern(b)) {
    if (IsZeroPattern(a) || IsZeroPattern(b)) return ExpectedResult{kDefaultNaN, kFlagInvalid};
    if (IsIeeeNaN(c)) return ExpectedResult{kDefaultNaN, signaling};
    if (IsInfinityPattern(c) && IsNegative(c) != product_negative) {
      return ExpectedResult{kDefaultNaN, kFlagInvalid};
    }
    return ExpectedResult{kInfinity | (product_negative ? kSignBit : 0), 0};
  }
  if (IsIeeeNaN(c)) return ExpectedResult{kDefaultNaN, signaling};
  if (IsInfinityPattern(c)) return ExpectedResult{c, 0};
  return std::nullopt;
}

}  // namespace

ExpectedResult FusedMultiplyAdd(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                Rounding rounding, Tininess tininess) {
  if (const std::optional<ExpectedResult> special = SpecialResult(a, b, c)) return *special;
  const bool product_negative = IsNegative(a) != IsNegative(b);
  if (IsZeroPattern(a) || IsZeroPattern(b)) {
    if (IsZeroPattern(c)) return {ZeroOfSum(product_negative, IsNegative(c), rounding), 0};
    return {c, 0};
  }

  // Step 1: the product exactly, a significand of up to 48 bits.
  const FloatParts a_parts = UnpackNonzeroFinite(a);
  const FloatParts b_parts = UnpackNonzeroFinite(b);
  Term larger{product_negative, a_parts.exponent + b_parts.exponent,
              std::uint64_t{a_parts.significand} * b_parts.significand};
  if (IsZeroPattern(c)) {
    return RoundBinary32({larger.negative, larger.exponent, larger.significand, false},
                         Reading::kIeee, rounding, tininess);
  }
  const FloatParts c_parts = UnpackNonzeroFinite(c);
  Term smaller{c_parts.negative, c_parts.exponent, c_parts.significand};
  if (smaller.Top() > larger.Top()) std::swap(larger, smaller);

  // Step 2: both terms in one window, the larger's leading bit on kWindowTop. Bits of the
  // smaller that fall below the window leave a fraction of one unit, kept as a sticky bit:
  // the exact sum lies strictly between two window units, far below the rounding point.
  const int unit = larger.Top() - 1 - kWindowTop;
  const std::uint64_t larger_units = larger.significand << (larger.exponent - unit);
  const int smaller_shift = smaller.exponent - unit;
  std::uint64_t smaller_units = 0;
  bool fraction = false;
  if (smaller_shift >= 0) {
    smaller_units = smaller.significand << smaller_shift;
  } else if (-smaller_shift < 64) {
    smaller_units = smaller.significand >> -smaller_shift;
    fraction = (smaller.significand & ((std::uint64_t{1} << -smaller_shift) - 1)) != 0;
  } else {
    fraction = true;
  }

  // Step 3: the sum or difference, a fraction below the window taking one unit off a
  // difference and standing as sticky.
  if (larger.negative == smaller.negative) {
    return RoundBinary32({larger.negative, unit, larger_units + smaller_units, fraction},
                         Reading::kIeee, rounding, tininess);
  }
  if (larger_units == smaller_units && !fraction) {
    return {ZeroOfSum(larger.negative, smaller.negative, rounding), 0};
  }
  // With both leading bits on the window's top, the term called smaller may be the larger.
  if (smaller_units > larger_units) {
    return RoundBinary32({smaller.negative, unit, smaller_units - larger_units, false},
                         Reading::kIeee, rounding, tininess);
  }
  return RoundBinary32(
      {larger.negative, unit, larger_units - smaller_units - (fraction ? 1 : 0), fraction},
      Reading::kIeee, rounding, tininess);
}

}  // namespace fpw
