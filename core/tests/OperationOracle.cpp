/*
 * Works out the reference pattern and flags for one operation case. Expected is the entry: it
 * answers conversions to integer, comparisons and min/max with the free functions, which use only
 * the operand patterns and doubles. Other operations load a_, b_ and c_ and go on to Rounded or
 * RoundedToIntegral. Expected stores operation_ first, because Evaluate picks the MPFR call from
 * it. MPFR's exponent range is shared state outside the object, so EvaluateInRange narrows it for
 * one rounding and then puts it back.
 */
#include "core/tests/OperationOracle.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "core/tests/MpfrMode.h"

namespace fpw::test_support {
namespace {

constexpr mpfr_prec_t kOperandPrecision = 64;  // a float or a 32-bit integer exactly
// Every fma result exactly: from 2^256 down to the products of subnormals, 2^-298.
constexpr mpfr_prec_t kExactPrecision = 600;
constexpr std::uint32_t kQuietNaN = 0x7FC00000;

// Dropping the sign leaves 7F800000 for infinity, so a larger value has fraction bits set:
// FFC00000 becomes 7FC00000 and is a NaN.
bool IsNaNPattern(std::uint32_t pattern) { return (pattern & 0x7FFFFFFF) > 0x7F800000; }
bool IsSignalingPattern(std::uint32_t pattern) {
  return IsNaNPattern(pattern) && (pattern & 0x00400000) == 0;
}
float AsFloat(std::uint32_t pattern) { return std::bit_cast<float>(pattern); }
std::uint32_t PatternOf(float value) { return std::bit_cast<std::uint32_t>(value); }

bool BelowSmallestNormal(mpfr_srcptr value) {
  // MPFR significands lie in [0.5, 1), so 2^-126 has exponent -125 and is not below itself. Zero
  // has no exponent to read and is tested first.
  return mpfr_zero_p(value) || mpfr_get_exp(value) <= -126;  // |value| < 0.5 x 2^-125
}

// Round to odd to an integer: the value cut toward zero, moved one further from zero when it
// was cut and is even.
double OddIntegral(double exact) {
  const double cut = std::trunc(exact);
  // 2.5 is cut to 2, which is even, and becomes 3; 3.5 stays at 3; -0.5 is cut to zero and becomes
  // -1.
  if (cut == exact || std::fmod(cut, 2.0) != 0) return cut;
  return exact < 0 ? cut - 1 : cut + 1;
}

// Rounds first and checks the range on the rounded value: -0.5 to unsigned is 0 and inexact toward
// zero, but -1 and so invalid when rounded down.
ExpectedResult ConvertToInteger(std::uint32_t a, bool to_unsigned, Rounding rounding) {
  const std::uint32_t low_end = to_unsigned ? 0 : 0x80000000;
  const std::uint32_t high_end = to_unsigned ? 0xFFFFFFFF : 0x7FFFFFFF;
  const float value = AsFloat(a);
  if (std::isnan(value)) return {high_end, kFlagInvalid};
  if (std::isinf(value)) return {value > 0 ? high_end : low_end, kFlagInvalid};
  // Doubles hold the value, its floor, its ceiling and the fraction between exactly.
  const double exact = value;
  const double below = std::floor(exact);
  const double above = std::ceil(exact);
  // Measured up from the floor for either sign: -2.5 has below -3, above -2 and fraction 0.5.
  const double fraction = exact - below;
  double whole = 0;
  switch (rounding) {
    case Rounding::kNearEven:
      // An integral value has fraction 0 and takes below, which equals it. Ties take the even
      // neighbour: 2.5 gives 2, 3.5 gives 4.
      whole = fraction != 0.5 ? (fraction < 0.5 ? below : above)
                              : (std::fmod(below, 2.0) == 0 ? below : above);
      break;
    case Rounding::kNearMaxMag:
      whole = fraction != 0.5 ? (fraction < 0.5 ? below : above) : (exact < 0 ? below : above);
      break;
    case Rounding::kMin:
      whole = below;
      break;
    case Rounding::kMax:
      whole = above;
      break;
    case Rounding::kMinMag:
      whole = std::trunc(exact);
      break;
    default:
      whole = OddIntegral(exact);
      break;
  }
  const double lowest = to_unsigned ? 0.0 : -2147483648.0;
  const double highest = to_unsigned ? 4294967295.0 : 2147483647.0;
  if (whole < lowest) return {low_end, kFlagInvalid};
  if (whole > highest) return {high_end, kFlagInvalid};
  // By way of a signed 64-bit integer, as a negative double may not be converted straight to an
  // unsigned type; -1 becomes FFFFFFFF.
  const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(whole));
  return {bits, whole != exact ? kFlagInexact : std::uint8_t{0}};
}

ExpectedResult CompareFloats(Operation operation, std::uint32_t a, std::uint32_t b) {
  const float x = AsFloat(a);
  const float y = AsFloat(b);
  const bool quiet = operation == Operation::kEq || operation == Operation::kLtQuiet ||
                     operation == Operation::kLeQuiet;
  const bool unordered = std::isnan(x) || std::isnan(y);
  // A signaling NaN is invalid in each comparison, a quiet one only in those outside the quiet
  // set.
  const bool invalid = (unordered && !quiet) || IsSignalingPattern(a) || IsSignalingPattern(b);
  // With a NaN operand each of the C++ comparisons below is false, so unordered operands answer 0.
  bool answer = false;
  switch (operation) {
    case Operation::kEq:
    case Operation::kEqSignaling:
      answer = x == y;
      break;
    case Operation::kLt:
    case Operation::kLtQuiet:
      answer = x < y;
      break;
    default:
      answer = x <= y;
      break;
  }
  return {answer ? 1u : 0u, invalid ? kFlagInvalid : std::uint8_t{0}};
}

ExpectedResult PickFloat(bool minimum, std::uint32_t a, std::uint32_t b) {
  const std::uint8_t flags =
      IsSignalingPattern(a) || IsSignalingPattern(b) ? kFlagInvalid : std::uint8_t{0};
  const float x = AsFloat(a);
  const float y = AsFloat(b);
  if (std::isnan(x) && std::isnan(y)) return {kQuietNaN, flags};
  // A lone NaN loses to the other operand, even when it is signaling and raises invalid.
  if (std::isnan(x)) return {b, flags};
  if (std::isnan(y)) return {a, flags};
  // Equal operands can still differ as zeros of opposite sign: the minimum of +0 and -0 takes b,
  // the -0, and the maximum takes a, the +0.
  if (x == y) return {std::signbit(x) == minimum ? a : b, flags};
  return {(x < y) == minimum ? a : b, flags};
}

}  // namespace

// Saves the exponent range before anything narrows it. The 24-bit variables round as binary32
// does; each variadic list must end in a null mpfr_ptr.
OperationOracle::OperationOracle()
    : default_emin_(mpfr_get_emin()), default_emax_(mpfr_get_emax()) {
  mpfr_inits2(kOperandPrecision, a_, b_, c_, static_cast<mpfr_ptr>(nullptr));
  mpfr_inits2(24, result_, down_, up_, static_cast<mpfr_ptr>(nullptr));
  mpfr_inits2(kExactPrecision, exact_, midpoint_, static_cast<mpfr_ptr>(nullptr));
}

OperationOracle::~OperationOracle() {
  mpfr_clears(a_, b_, c_, result_, down_, up_, exact_, midpoint_, static_cast<mpfr_ptr>(nullptr));
}

// Returns MPFR's ternary value: zero if the result is exact, otherwise the sign of the rounding
// error. The precision comes from `result`, so one call serves both the 600-bit and the 24-bit
// variables.
int OperationOracle::Evaluate(mpfr_ptr result, mpfr_rnd_t mode) {
  switch (operation_) {
    case Operation::kSqrt:
      return mpfr_sqrt(result, a_, mode);
    case Operation::kFma:
      return mpfr_fma(result, a_, b_, c_, mode);
    case Operation::kRem:
      return mpfr_remainder(result, a_, b_, mode);
    default:  // i2f, u2f: the integer held in a_
      return mpfr_set(result, a_, mode);
  }
}

int OperationOracle::EvaluateInRange(mpfr_ptr result, mpfr_rnd_t mode) {
  // With significands from 0.5 up, exponent -148 makes 2^-149 the smallest magnitude, and exponent
  // 128 keeps finite values below 2^128.
  mpfr_set_emin(-148);
  mpfr_set_emax(128);
  // The ternary value of the first rounding lets mpfr_subnormalize correct for rounding twice.
  const int ternary = mpfr_subnormalize(result, Evaluate(result, mode), mode);
  mpfr_set_emin(default_emin_);
  mpfr_set_emax(default_emax_);
  return ternary;
}

ExpectedResult OperationOracle::Rounded(Rounding rounding, Tininess tininess) {
  // Only a square root can leave a remainder at 600 bits; a nonzero value here rules out the tie
  // test below.
  const int exact_ternary = Evaluate(exact_, MPFR_RNDZ);
  // NaN operands were answered in Expected, so this NaN comes from the operation itself, such as
  // the root of a negative number or infinity minus infinity.
  if (mpfr_nan_p(exact_)) return {kQuietNaN, kFlagInvalid};

  mpfr_clear_flags();
  const int ternary = EvaluateInRange(result_, MpfrMode(rounding));
  // Read before the neighbours are computed, since rounding those can raise the sticky overflow
  // flag too.
  const bool overflow = mpfr_overflow_p() != 0;
  if (rounding == Rounding::kNearMaxMag && ternary != 0 && exact_ternary == 0) {
    EvaluateInRange(down_, MPFR_RNDD);
    EvaluateInRange(up_, MPFR_RNDU);
    // An infinite neighbour has no midpoint, so the first rounding stands. Otherwise 16777217 lies
    // midway between 16777216 and 16777218 and takes the latter, the one further from zero.
    if (mpfr_number_p(down_) && mpfr_number_p(up_)) {
      mpfr_add(midpoint_, down_, up_, MPFR_RNDN);
      mpfr_div_2ui(midpoint_, midpoint_, 1, MPFR_RNDN);
      if (mpfr_equal_p(midpoint_, exact_)) {
        mpfr_set(result_, mpfr_sgn(exact_) > 0 ? up_ : down_, MPFR_RNDN);
      }
    }
  }
  std::uint32_t pattern = PatternOf(mpfr_get_flt(result_, MPFR_RNDN));
  // 16777217 cut to 16777216 is 4B800000 and becomes 4B800001. Exact results keep their last bit.
  if (rounding == Rounding::kOdd && ternary != 0) pattern |= 1;

  bool tiny = false;
  if (tininess == Tininess::kBeforeRounding) {
    tiny = BelowSmallestNormal(exact_);
  } else {
    // down_ is free for reuse here. A value just under 2^-126 that rounds up to it is tiny before
    // rounding but not after.
    Evaluate(down_, MpfrMode(rounding));  // 24 bits, unbounded exponent
    tiny = BelowSmallestNormal(down_);
  }
  std::uint8_t flags = 0;
  if (ternary != 0) flags |= kFlagInexact;
  if (ternary != 0 && tiny) flags |= kFlagUnderflow;
  if (overflow) flags |= kFlagOverflow;
  return {pattern, flags};
}

ExpectedResult OperationOracle::RoundedToIntegral(Rounding rounding) {
  if (rounding == Rounding::kNearMaxMag) {
    mpfr_round(result_, a_);
  } else {
    mpfr_rint(result_, a_, MpfrMode(rounding));
  }
  // Infinities are not numbers to mpfr_number_p, so they pass through as exact.
  const bool inexact = mpfr_number_p(a_) && !mpfr_integer_p(a_);
  // Odd: a cut value below 2^23, exact as a double and as a float once moved.
  float whole = mpfr_get_flt(result_, MPFR_RNDN);
  if (rounding == Rounding::kOdd && inexact) {
    whole = static_cast<float>(OddIntegral(mpfr_get_d(a_, MPFR_RNDN)));
  }
  const bool signals = inexact && operation_ == Operation::kRint;
  return {PatternOf(whole), signals ? kFlagInexact : std::uint8_t{0}};
}

ExpectedResult OperationOracle::Expected(const OperationCase& test_case, Rounding rounding,
                                         Tininess tininess) {
  operation_ = test_case.operation;
  const auto [a, b, c] = test_case.operands;
  switch (operation_) {
    case Operation::kF2i:
    case Operation::kF2u:
      return ConvertToInteger(a, operation_ == Operation::kF2u, rounding);
    case Operation::kMin:
    case Operation::kMax:
      return PickFloat(operation_ == Operation::kMin, a, b);
    case Operation::kEq:
    case Operation::kLt:
    case Operation::kLe:
    case Operation::kEqSignaling:
    case Operation::kLtQuiet:
    case Operation::kLeQuiet:
      return CompareFloats(operation_, a, b);
    case Operation::kI2f:
      mpfr_set_si(a_, static_cast<std::int32_t>(a), MPFR_RNDN);
      return Rounded(rounding, tininess);
    case Operation::kU2f:
      mpfr_set_ui(a_, a, MPFR_RNDN);
      return Rounded(rounding, tininess);
    default:
      break;
  }

  // Only the operands the operation uses are inspected, so a NaN pattern in an unused one has no
  // effect.
  const int count = InfoOf(operation_).operand_count;
  bool nan = false;
  bool signaling = false;
  for (int i = 0; i < count; ++i) {
    nan = nan || IsNaNPattern(test_case.operands[static_cast<std::size_t>(i)]);
    signaling = signaling || IsSignalingPattern(test_case.operands[static_cast<std::size_t>(i)]);
  }
  // Infinity times zero is invalid whatever c is, a quiet NaN included.
  const float x = AsFloat(a);
  const float y = AsFloat(b);
  // Must come before the NaN return, which would give no invalid flag for a quiet c.
  if (operation_ == Operation::kFma && ((std::isinf(x) && y == 0) || (x == 0 && std::isinf(y)))) {
    return {kQuietNaN, kFlagInvalid};
  }
  if (nan) return {kQuietNaN, signaling ? kFlagInvalid : std::uint8_t{0}};
  mpfr_set_flt(a_, x, MPFR_RNDN);
  mpfr_set_flt(b_, y, MPFR_RNDN);
  mpfr_set_flt(c_, AsFloat(c), MPFR_RNDN);
  if (operation_ == Operation::kRint || operation_ == Operation::kNearbyint) {
    return RoundedToIntegral(rounding);
  }
  return Rounded(rounding, tininess);
}

}  // namespace fpw::test_support
