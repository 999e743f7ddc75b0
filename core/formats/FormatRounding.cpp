#include "core/formats/FormatRounding.h"

#include <algorithm>
#include <bit>

namespace fpw {
namespace {

int LeadingZeros(Wide value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  return high != 0 ? std::countl_zero(high)
                   : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
}

Wide LowMask(int bits) { return bits >= 128 ? ~Wide{0} : (Wide{1} << bits) - 1; }

// Whether the mode rounds a value above half-way, or any value for the directed modes, away
// from zero for this sign.
bool RoundsAwayFromZero(Rounding rounding, bool negative) {
  switch (rounding) {
    case Rounding::kNearEven:
    case Rounding::kNearMaxMag:
      return true;
    case Rounding::kMin:
      return negative;
    case Rounding::kMax:
      return !negative;
    default:
      return false;
  }
}

struct Cut {
  Wide kept;
  bool inexact;
};

// `value` with its lowest `cut` bits (1 and more) rounded off in the mode. Cuts beyond 126
// first move the value down to a cut of 126, its lost bits gathered in bit 0, where they
// still tell the part below one half from one half and above.
Cut RoundCut(bool negative, Wide value, int cut, Rounding rounding) {
  if (cut > 126) {
    const int shift = cut - 126;
    value = shift >= 128 ? Wide{1} : value >> shift | Wide{(value & LowMask(shift)) != 0};
    cut = 126;
  }
  const Wide rest = value & LowMask(cut);
  const Wide half = Wide{1} << (cut - 1);
  Wide kept = value >> cut;
  bool up = false;
  switch (rounding) {
    case Rounding::kNearEven:
      up = rest > half || (rest == half && (kept & 1) != 0);
      break;
    case Rounding::kNearMaxMag:
      up = rest >= half;
      break;
    case Rounding::kOdd:
      kept |= Wide{rest != 0};
      break;
    default:
      up = rest != 0 && RoundsAwayFromZero(rounding, negative);
      break;
  }
  return {kept + Wide{up}, rest != 0};
}

WideResult Overflowed(const FormatLayout& f, bool negative, const RoundingChoice& choice) {
  const std::uint64_t sign = negative ? f.sign : 0;
  const bool to_infinity = choice.rounding != Rounding::kOdd &&
                           choice.rounding != Rounding::kMinMag &&
                           RoundsAwayFromZero(choice.rounding, negative);
  if (f.eight_bit) {
    if (choice.saturate || !to_infinity) return {sign | f.largest_finite, 0};
    return {sign | (f.infinity != 0 ? f.infinity : f.canonical_nan), 0};
  }
  return {sign | (to_infinity ? f.infinity : f.largest_finite), kFlagOverflow | kFlagInexact};
}

}  // namespace

WideResult RoundToFormat(const FormatLayout& f, const ExactValue128& value,
                         const RoundingChoice& choice) {
  // Step 1: the significand with its leading 1 at bit 127 and the sticky fraction in bit 0;
  // the binade of the magnitude.
  const int leading_zeros = LeadingZeros(value.significand);
  const Wide normalised = value.significand << leading_zeros | Wide{value.sticky};
  const int binade = value.exponent + 127 - leading_zeros;
  const int precision = f.fraction_bits + 1;
  const int normal_cut = 128 - precision;
  if (binade > f.emax) return Overflowed(f, value.negative, choice);

  // Step 2: rounded onto the grid of the binade, or of the subnormals below 2^emin.
  const bool subnormal = binade < f.emin;
  const int cut = subnormal ? normal_cut + (f.emin - binade) : normal_cut;
  const auto [kept, inexact] = RoundCut(value.negative, normalised, cut, choice.rounding);

  // Step 3: kept digits 2^(p-1) + m at binade e make the magnitude (e + bias) << fraction | m,
  // that is (e + bias - 1) x 2^fraction + kept, a carry out of the digits going into the
  // exponent field; a subnormal's kept digits are its magnitude.
  const std::uint64_t magnitude =
      subnormal ? static_cast<std::uint64_t>(kept)
                : (static_cast<std::uint64_t>(binade + f.bias - 1) << f.fraction_bits) +
                      static_cast<std::uint64_t>(kept);
  if (magnitude > f.largest_finite) return Overflowed(f, value.negative, choice);

  // Step 4: tiny below 2^emin, before rounding or once rounded to p bits with an unbounded
  // exponent, which only the binade just below 2^emin escapes, by a carry.
  bool tiny = subnormal;
  if (subnormal && choice.tininess == Tininess::kAfterRounding && binade == f.emin - 1) {
    tiny = RoundCut(value.negative, normalised, normal_cut, choice.rounding).kept >> precision == 0;
  }
  std::uint8_t flags = 0;
  if (!f.eight_bit) {
    flags = static_cast<std::uint8_t>((inexact ? kFlagInexact : 0) |
                                      (inexact && tiny ? kFlagUnderflow : 0));
  }
  return {(value.negative ? f.sign : 0) | magnitude, flags};
}

IntegralPart RoundToInteger(const FormatParts& parts, Rounding rounding) {
  constexpr int kLargestShift = 70;
  if (parts.exponent >= 0) {
    return {Wide{parts.significand} << std::min(parts.exponent, kLargestShift), false};
  }
  const Cut cut =
      RoundCut(parts.negative, Wide{parts.significand}, std::min(-parts.exponent, 126), rounding);
  return {cut.kept, cut.inexact};
}

}  // namespace fpw
