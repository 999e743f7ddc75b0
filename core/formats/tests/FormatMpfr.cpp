/*
 * Computes with MPFR the pattern and flags that a format case must have. Expected decodes float
 * operands exactly into a_, b_ and c_, then takes one of three paths: arithmetic and conversions
 * to a format pass a callback to Rounded, which rounds through RoundIn, encodes with PatternOf and
 * adds flags; roundings to an integer go through Integral, which leaves its value in wide_;
 * minima, maxima and comparisons ask MPFR directly. The other MPFR variables are scratch that
 * later steps overwrite, so a value must be read before the next step. MPFR's flags and exponent
 * range lie outside the object and are managed around the roundings.
 */
#include "core/formats/tests/FormatMpfr.h"

#include <gmp.h>

// mpfr_set_si, mpfr_set_ui and mpz_get_ui work in long or unsigned long. With a 32-bit long,
// 64-bit operands and binary64 patterns would lose their upper half without an error.
static_assert(sizeof(long) == 8, "64-bit integers are set through long");

namespace fpw::test_support {
namespace {

// Every exact sum and product of two binary64 numbers, from 2^2100 down to 2^-2200.
constexpr mpfr_prec_t kWide = 4400;

struct Fields {
  int exponent_bits;
  int fraction_bits;
  int bias;
  int precision;
  int emin;  // binade of the smallest normal
  bool no_infinities;
  bool eight_bit;
};

// For binary16, 5 exponent and 10 fraction bits give bias 15, precision 11 with the unstored
// leading 1, and emin -14.
Fields FieldsOf(Format format) {
  const FormatInfo& info = InfoOf(format);
  const int bias = (1 << (info.exponent_bits - 1)) - 1;
  return {info.exponent_bits,     info.fraction_bits, bias,
          info.fraction_bits + 1, 1 - bias,           info.specials == Specials::kNaNOnlyOnes,
          info.eight_bit};
}

std::uint64_t SignOf(const Fields& f) {
  return std::uint64_t{1} << (f.exponent_bits + f.fraction_bits);
}
std::uint64_t MaxField(const Fields& f) { return (std::uint64_t{1} << f.exponent_bits) - 1; }
// In a format without infinities this pattern is an ordinary number: e4m3 gives 15 << 3 = 78 in
// hex, which is 256. Test no_infinities before treating it as the infinity.
std::uint64_t InfinityOf(const Fields& f) { return MaxField(f) << f.fraction_bits; }
// The largest finite magnitude: below the infinity, or below the one NaN.
std::uint64_t LargestOf(const Fields& f) {
  return f.no_infinities ? (InfinityOf(f) | ((std::uint64_t{1} << f.fraction_bits) - 1)) - 1
                         : InfinityOf(f) - 1;
}

bool IsNaN(const Fields& f, std::uint64_t pattern) {
  const std::uint64_t magnitude = pattern & (SignOf(f) - 1);
  return f.no_infinities ? magnitude == SignOf(f) - 1 : magnitude > InfinityOf(f);
}

// Gives the MPFR mode to start from. kOdd starts as a cut toward zero and kNearMaxMag, through the
// default, as nearest-even; Rounded then corrects the result for both.
mpfr_rnd_t ModeOf(Rounding rounding) {
  switch (rounding) {
    case Rounding::kMinMag:
    case Rounding::kOdd:
      return MPFR_RNDZ;
    case Rounding::kMin:
      return MPFR_RNDD;
    case Rounding::kMax:
      return MPFR_RNDU;
    default:
      return MPFR_RNDN;
  }
}

// Decides, for a result past the largest finite of a format without infinities, whether the mode
// carries it on to the NaN. The directed modes depend on the sign: kMax takes a positive result
// outward but a negative one back.
bool AwayFromZero(Rounding rounding, bool negative) {
  return rounding == Rounding::kNearEven || rounding == Rounding::kNearMaxMag ||
         (rounding == Rounding::kMin && negative) || (rounding == Rounding::kMax && !negative);
}

}  // namespace

FormatMpfr::FormatMpfr() : default_emin_(mpfr_get_emin()), default_emax_(mpfr_get_emax()) {
  mpfr_inits2(kWide, a_, b_, c_, result_, wide_, away_, midpoint_, static_cast<mpfr_ptr>(0));
}

FormatMpfr::~FormatMpfr() {
  mpfr_clears(a_, b_, c_, result_, wide_, away_, midpoint_, static_cast<mpfr_ptr>(0));
}

// Decodes a pattern without rounding, since kWide is far more than the 53 bits of binary64. The
// caller must turn NaNs away first: in a format with infinities, one would come out of here as an
// infinity.
void FormatMpfr::SetOperand(mpfr_ptr target, Format format, std::uint64_t pattern) {
  const Fields f = FieldsOf(format);
  const bool negative = (pattern & SignOf(f)) != 0;
  const std::uint64_t field = (pattern >> f.fraction_bits) & MaxField(f);
  const std::uint64_t fraction = pattern & ((std::uint64_t{1} << f.fraction_bits) - 1);
  mpfr_set_prec(target, kWide);
  // e4m3 skips this branch, its top field being finite: 7E has field 15 and fraction 6, so it
  // becomes (8 + 6) * 2^(15 - 7 - 3) = 448.
  if (!f.no_infinities && field == MaxField(f)) {
    mpfr_set_inf(target, negative ? -1 : 1);
    return;
  }
  // Zero and the subnormals have no leading 1 and share the exponent of the smallest normal:
  // binary16 0001 is 1 * 2^(-14 - 10) = 2^-24.
  if (field == 0) {
    mpfr_set_ui_2exp(target, fraction, f.emin - f.fraction_bits, MPFR_RNDN);
  } else {
    mpfr_set_ui_2exp(target, fraction | std::uint64_t{1} << f.fraction_bits,
                     static_cast<int>(field) - f.bias - f.fraction_bits, MPFR_RNDN);
  }
  if (negative) mpfr_neg(target, target, MPFR_RNDN);
}

// Encodes a value that already fits the format: the right shifts below drop low bits without
// rounding, so callers round first.
std::uint64_t FormatMpfr::PatternOf(Format format, mpfr_srcptr value) {
  const Fields f = FieldsOf(format);
  const std::uint64_t sign = mpfr_signbit(value) != 0 ? SignOf(f) : 0;
  if (mpfr_nan_p(value) != 0) {
    return f.no_infinities ? SignOf(f) - 1
                           : InfinityOf(f) | std::uint64_t{1} << (f.fraction_bits - 1);
  }
  // A format without infinities has none to give: beyond its largest finite, overflowed.
  if (mpfr_inf_p(value) != 0) return sign | (f.no_infinities ? SignOf(f) - 1 : InfinityOf(f));
  if (mpfr_zero_p(value) != 0) return sign;
  mpz_t m;
  mpz_init(m);
  // Now value is m * 2^e with m an integer. For 1 held at 11 bits, m is 1024 and e is -10, so bits
  // is 11 and binade is 0; in binary16 the field 0 + 15 over a zero fraction gives 3C00.
  long e = mpfr_get_z_2exp(m, value);
  mpz_abs(m, m);
  const auto bits = static_cast<long>(mpz_sizeinbase(m, 2));
  const long binade = e + bits - 1;
  std::uint64_t magnitude = 0;
  if (binade >= f.emin) {
    // The significand moved to p bits: its leading 1 marks the field.
    const long shift = f.precision - bits;
    if (shift >= 0) {
      mpz_mul_2exp(m, m, static_cast<mp_bitcnt_t>(shift));
    } else {
      mpz_tdiv_q_2exp(m, m, static_cast<mp_bitcnt_t>(-shift));
    }
    const std::uint64_t significand = mpz_get_ui(m);
    magnitude = static_cast<std::uint64_t>(binade + f.bias) << f.fraction_bits |
                (significand & ((std::uint64_t{1} << f.fraction_bits) - 1));
  } else {
    // Below the smallest normal the pattern counts units of 2^(emin - fraction_bits), so the shift
    // turns m into that count. 2^-24 held at 11 bits has e = -34, is shifted by -10 and gives 1.
    const long shift = e - (f.emin - f.fraction_bits);
    if (shift >= 0) {
      mpz_mul_2exp(m, m, static_cast<mp_bitcnt_t>(shift));
    } else {
      mpz_tdiv_q_2exp(m, m, static_cast<mp_bitcnt_t>(-shift));
    }
    magnitude = mpz_get_ui(m);
  }
  mpz_clear(m);
  return sign | magnitude;
}

bool FormatMpfr::RoundIn(Format format, const Compute& compute, mpfr_rnd_t mode) {
  const Fields f = FieldsOf(format);
  mpfr_set_prec(result_, f.precision);
  // MPFR's exponent e means a value below 2^e: the smallest subnormal 2^(emin - fraction)
  // has e = emin - fraction + 1; the largest binade (that of the largest finite) e = emax + 1.
  const long emax_binade = static_cast<long>(LargestOf(f) >> f.fraction_bits) - f.bias;
  // For binary16 the range becomes -23 to 16. The top binade of e4m3 also contains the NaN's slot,
  // so MPFR can return 480 there, which Rounded has to catch.
  mpfr_set_emin(f.emin - f.fraction_bits + 1);
  mpfr_set_emax(emax_binade + 1);
  int ternary = compute(result_, mode);
  // The range check comes first because mpfr_subnormalize expects a value in range. Both take the
  // ternary of the step before, which tells which way that step rounded; without it a subnormal
  // result could suffer a double rounding.
  ternary = mpfr_check_range(result_, ternary, mode);
  ternary = mpfr_subnormalize(result_, ternary, mode);
  mpfr_set_emin(default_emin_);
  mpfr_set_emax(default_emax_);
  return ternary != 0;
}

std::optional<WideResult> FormatMpfr::Rounded(Format format, const Compute& compute,
                                              Rounding rounding, Tininess tininess, bool saturate) {
  const Fields f = FieldsOf(format);
  // MPFR's flags stay set until cleared, so old ones must go before the rounding. They are read
  // right after it, before the tie test rounds again and can raise more.
  mpfr_clear_flags();
  bool inexact = RoundIn(format, compute, ModeOf(rounding));
  const bool overflow = mpfr_overflow_p() != 0;
  const bool infinite = mpfr_divby0_p() != 0;
  const bool invalid = mpfr_nanflag_p() != 0;
  std::uint64_t pattern = PatternOf(format, result_);
  const bool negative = mpfr_signbit(result_) != 0;

  if (rounding == Rounding::kOdd && inexact) pattern |= 1;
  // The nearest-even result differs from this mode just at a tie that went toward zero. After an
  // overflow there is nothing to correct, as the result has already gone outward.
  if (rounding == Rounding::kNearMaxMag && inexact && !overflow) {
    // A tie: the exact value on the midpoint of its neighbours toward and away from zero.
    RoundIn(format, compute, MPFR_RNDA);
    mpfr_set_prec(away_, f.precision);
    mpfr_set(away_, result_, MPFR_RNDN);
    RoundIn(format, compute, MPFR_RNDZ);
    // The midpoint of two neighbours needs one bit more than p, so it is exact here. For 2^-25 in
    // binary16 the neighbours are 0 and 2^-24, the midpoint equals the value, and the result is
    // 0001.
    mpfr_set_prec(midpoint_, f.precision + 2);
    mpfr_add(midpoint_, result_, away_, MPFR_RNDN);
    mpfr_div_2ui(midpoint_, midpoint_, 1, MPFR_RNDN);
    mpfr_set_prec(wide_, kWide);
    const int exact = compute(wide_, MPFR_RNDZ);
    if (exact == 0 && mpfr_inf_p(away_) == 0 && mpfr_equal_p(wide_, midpoint_) != 0) {
      pattern = PatternOf(format, away_);
    }
  }

  // A format without infinities overflows past its largest finite.
  const std::uint64_t sign = SignOf(f);
  bool overflowed = overflow;
  // An infinite operand gives the NaN there, in every mode; saturating, the largest finite.
  const bool exact_infinity = mpfr_inf_p(result_) != 0 && !overflow;
  // The excess can come without MPFR's overflow flag: a value just above 464 rounds to 480 in
  // e4m3, whose pattern is 7F. Under kNearEven that stays the NaN, while saturation brings it back
  // to 7E.
  if (f.no_infinities && (pattern & (sign - 1)) > LargestOf(f)) {
    overflowed = true;
    const bool to_nan =
        !saturate &&
        (exact_infinity || (rounding != Rounding::kOdd && AwayFromZero(rounding, negative)));
    pattern = (pattern & sign) | (to_nan ? sign - 1 : LargestOf(f));
  } else if (f.eight_bit && !f.no_infinities && saturate &&
             (pattern & (sign - 1)) == InfinityOf(f)) {
    pattern = (pattern & sign) | LargestOf(f);
  }
  if (f.eight_bit) return WideResult{pattern, 0};

  // Tiny: below 2^emin after MPFR's rounding to p bits in its own range, or exactly.
  bool tiny = false;
  if (inexact) {
    // MPFR's default range is back by now, so the exponent is not held to the format. In binary16
    // at nearest, 2^-14 * (1 - 2^-13) becomes 2^-14 at 11 bits: not tiny after rounding, but tiny
    // before it.
    mpfr_set_prec(wide_, tininess == Tininess::kAfterRounding ? f.precision : kWide);
    const mpfr_rnd_t mode = tininess == Tininess::kAfterRounding ? ModeOf(rounding) : MPFR_RNDZ;
    compute(wide_, mode);
    mpfr_abs(wide_, wide_, MPFR_RNDN);
    tiny = mpfr_cmp_ui_2exp(wide_, 1, f.emin) < 0;
  }
  const unsigned flags = (inexact ? kFlagInexact : 0u) | (inexact && tiny ? kFlagUnderflow : 0u) |
                         (overflowed ? kFlagOverflow : 0u) | (infinite ? kFlagInfinite : 0u) |
                         (invalid ? kFlagInvalid : 0u);
  return WideResult{pattern, static_cast<std::uint8_t>(flags)};
}

std::optional<WideResult> FormatMpfr::Expected(const FormatCase& test_case, Rounding rounding,
                                               Tininess tininess, bool saturate) {
  const FormatOperationInfo& info = InfoOf(test_case.operation);
  const Format format = test_case.format;
  const Fields f = FieldsOf(format);
  const std::uint64_t a = test_case.operands[0];
  const std::uint64_t b = test_case.operands[1];
  const std::uint64_t c = test_case.operands[2];
  if (info.operands == FormatValue::kFloat) {
    for (int i = 0; i < info.operand_count; ++i) {
      if (IsNaN(f, test_case.operands[static_cast<std::size_t>(i)])) return std::nullopt;
    }
    SetOperand(a_, format, a);
    SetOperand(b_, format, b);
    SetOperand(c_, format, c);
  }
  // Rounded may run the callback several times at different precisions, so it must depend on the
  // operands alone, and the steps in between must leave a_, b_ and c_ untouched.
  const auto in = [&](Compute compute) {
    return Rounded(format, compute, rounding, tininess, saturate);
  };
  switch (test_case.operation) {
    case FormatOperation::kAdd:
      return in([&](mpfr_ptr r, mpfr_rnd_t m) { return mpfr_add(r, a_, b_, m); });
    case FormatOperation::kSubtract:
      return in([&](mpfr_ptr r, mpfr_rnd_t m) { return mpfr_sub(r, a_, b_, m); });
    case FormatOperation::kMultiply:
      return in([&](mpfr_ptr r, mpfr_rnd_t m) { return mpfr_mul(r, a_, b_, m); });
    case FormatOperation::kDivide:
      return in([&](mpfr_ptr r, mpfr_rnd_t m) { return mpfr_div(r, a_, b_, m); });
    case FormatOperation::kSqrt:
      return in([&](mpfr_ptr r, mpfr_rnd_t m) { return mpfr_sqrt(r, a_, m); });
    case FormatOperation::kFma:
      return in([&](mpfr_ptr r, mpfr_rnd_t m) { return mpfr_fma(r, a_, b_, c_, m); });
    case FormatOperation::kRem:
      return in([&](mpfr_ptr r, mpfr_rnd_t m) { return mpfr_remainder(r, a_, b_, m); });
    case FormatOperation::kConvert:
      return Rounded(
          test_case.to, [&](mpfr_ptr r, mpfr_rnd_t m) { return mpfr_set(r, a_, m); }, rounding,
          tininess, saturate);
    case FormatOperation::kI2f:
      return in([&](mpfr_ptr r, mpfr_rnd_t m) {
        return mpfr_set_si(r, static_cast<std::int32_t>(static_cast<std::uint32_t>(a)), m);
      });
    case FormatOperation::kU2f:
      return in([&](mpfr_ptr r, mpfr_rnd_t m) { return mpfr_set_ui(r, a & 0xFFFFFFFFu, m); });
    case FormatOperation::kI642f:
      return in([&](mpfr_ptr r, mpfr_rnd_t m) { return mpfr_set_si(r, static_cast<long>(a), m); });
    case FormatOperation::kU642f:
      return in([&](mpfr_ptr r, mpfr_rnd_t m) {
        return mpfr_set_ui(r, static_cast<unsigned long>(a), m);
      });
    case FormatOperation::kRint:
    case FormatOperation::kNearbyint: {
      const bool inexact = Integral(a_, rounding);
      const std::uint64_t pattern = PatternOf(format, wide_);
      const bool flagged = inexact && test_case.operation == FormatOperation::kRint;
      return WideResult{pattern, flagged ? kFlagInexact : std::uint8_t{0}};
    }
    case FormatOperation::kF2i:
      return ToInteger(rounding, 32, true);
    case FormatOperation::kF2u:
      return ToInteger(rounding, 32, false);
    case FormatOperation::kF2i64:
      return ToInteger(rounding, 64, true);
    case FormatOperation::kF2u64:
      return ToInteger(rounding, 64, false);
    case FormatOperation::kMin:
    case FormatOperation::kMax:
      mpfr_set_prec(wide_, kWide);
      (test_case.operation == FormatOperation::kMin ? mpfr_min : mpfr_max)(wide_, a_, b_,
                                                                           MPFR_RNDN);
      return WideResult{PatternOf(format, wide_), 0};
    case FormatOperation::kEq:
    case FormatOperation::kEqSignaling:
      return WideResult{mpfr_equal_p(a_, b_) != 0 ? 1u : 0u, 0};
    case FormatOperation::kLt:
    case FormatOperation::kLtQuiet:
      return WideResult{mpfr_less_p(a_, b_) != 0 ? 1u : 0u, 0};
    case FormatOperation::kLe:
    case FormatOperation::kLeQuiet:
      return WideResult{mpfr_lessequal_p(a_, b_) != 0 ? 1u : 0u, 0};
    default:
      return std::nullopt;
  }
}

bool FormatMpfr::Integral(mpfr_srcptr value, Rounding rounding) {
  mpfr_set_prec(wide_, kWide);
  switch (rounding) {
    case Rounding::kNearEven:
      mpfr_roundeven(wide_, value);
      break;
    case Rounding::kNearMaxMag:
      mpfr_round(wide_, value);
      break;
    case Rounding::kMin:
      mpfr_floor(wide_, value);
      break;
    case Rounding::kMax:
      mpfr_ceil(wide_, value);
      break;
    default:
      mpfr_trunc(wide_, value);
      break;
  }
  const bool inexact = mpfr_equal_p(wide_, value) == 0 && mpfr_inf_p(value) == 0;
  // 2.5 is cut to 2, whose half is an integer, so it moves on to 3; 3.5 is cut to 3 and stays. The
  // sign comes from value, so -0.5, cut to zero, goes to -1.
  if (rounding == Rounding::kOdd && inexact) {
    // Cut toward zero and even: one further from zero is the odd integer.
    mpfr_set_prec(away_, kWide);
    mpfr_div_2ui(away_, wide_, 1, MPFR_RNDN);
    if (mpfr_integer_p(away_) != 0) {
      if (mpfr_signbit(value) != 0) {
        mpfr_sub_ui(wide_, wide_, 1, MPFR_RNDN);
      } else {
        mpfr_add_ui(wide_, wide_, 1, MPFR_RNDN);
      }
    }
  }
  return inexact;
}

std::optional<WideResult> FormatMpfr::ToInteger(Rounding rounding, int width, bool is_signed) {
  const bool inexact = Integral(a_, rounding);
  const std::uint64_t all_ones = width == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
  const std::uint64_t lowest = is_signed ? std::uint64_t{1} << (width - 1) : 0;
  const std::uint64_t highest = is_signed ? lowest - 1 : all_ones;
  // In range: -2^(width-1) <= n < 2^(width-1), or 0 <= n < 2^width.
  mpfr_set_prec(midpoint_, kWide);
  mpfr_set_si_2exp(midpoint_, is_signed ? -1 : 0, is_signed ? width - 1 : 0, MPFR_RNDN);
  // The rounded value is tested, not the operand. For an unsigned target -0.5 cut to -0 is not
  // below 0 and passes as 0, inexact, while -1 is invalid.
  if (mpfr_less_p(wide_, midpoint_) != 0) return WideResult{lowest, kFlagInvalid};
  // Rounding can also push a value out at the top: 2147483647.75 becomes 2^31 at nearest and gives
  // 7FFFFFFF as invalid for 32 signed bits, but cut toward zero it fits and is merely inexact.
  mpfr_set_ui_2exp(midpoint_, 1, is_signed ? width - 1 : width, MPFR_RNDN);
  if (mpfr_inf_p(wide_) != 0 || mpfr_less_p(wide_, midpoint_) == 0) {
    return WideResult{mpfr_signbit(wide_) != 0 ? lowest : highest, kFlagInvalid};
  }
  const std::uint64_t bits = is_signed ? static_cast<std::uint64_t>(mpfr_get_si(wide_, MPFR_RNDN))
                                       : mpfr_get_ui(wide_, MPFR_RNDN);
  // The mask removes the sign extension of a negative 32-bit result: -1 is returned as FFFFFFFF.
  return WideResult{bits & all_ones, inexact ? kFlagInexact : std::uint8_t{0}};
}

}  // namespace fpw::test_support
