/*
 * Works out expected results with MPFR. Prepare decodes the operands into a_ and b_, picks the
 * MPFR function and leaves the unrounded result in exact_; Expected or IeeeWithFlags then repeats
 * the operation from the operands with the wanted rounding and packs the bits. The mpfr_t members
 * are scratch space shared by these steps, so Prepare has to run first. For the ieee reading the
 * exponent range is narrowed only around a rounding, and the range saved by the constructor is put
 * back.
 */
#include "core/tests/MpfrOracle.h"

#include <gtest/gtest.h>

#include <bit>

#include "core/tests/MpfrMode.h"

namespace fpw::test_support {
namespace {

// Enough bits to hold every sum (2^129 down to 2^-150) and product exactly.
constexpr mpfr_prec_t kExactPrecision = 320;

void SetOperand(mpfr_ptr operand, std::uint32_t pattern, Reading reading) {
  if (reading == Reading::kIeee) {
    mpfr_set_flt(operand, std::bit_cast<float>(pattern), MPFR_RNDN);
    return;
  }
  const long field = static_cast<long>((pattern >> 23) & 0xFF);
  // The implicit bit is set for field 0 too, and field 255 is an ordinary binade: 00000000 gives
  // 2^23 x 2^-150 = 2^-127, and 7F800000 gives 2^128.
  mpfr_set_ui_2exp(operand, 0x800000ul | (pattern & 0x7FFFFFul), field - 150, MPFR_RNDN);
  if (pattern >> 31) mpfr_neg(operand, operand, MPFR_RNDN);
}

}  // namespace

MpfrOracle::MpfrOracle() : default_emin_(mpfr_get_emin()), default_emax_(mpfr_get_emax()) {
  mpfr_inits2(24, a_, b_, rounded_, down_, up_, scratch_, static_cast<mpfr_ptr>(nullptr));
  mpfr_inits2(kExactPrecision, exact_, midpoint_, magnitude_, static_cast<mpfr_ptr>(nullptr));
}

MpfrOracle::~MpfrOracle() {
  mpfr_clears(a_, b_, exact_, rounded_, down_, up_, midpoint_, magnitude_, scratch_,
              static_cast<mpfr_ptr>(nullptr));
}

bool MpfrOracle::MagnitudeBelow(mpfr_srcptr value, long exponent) {
  mpfr_abs(magnitude_, value, MPFR_RNDN);
  return mpfr_cmp_ui_2exp(magnitude_, 1, exponent) < 0;
}

void MpfrOracle::Round(mpfr_ptr result, Operation operation, mpfr_rnd_t mode, bool ieee) {
  if (ieee) {
    // MPFR significands lie in [1/2, 1), so these limits make 2^-149 the smallest magnitude and
    // keep finite values below 2^128.
    mpfr_set_emin(-148);
    mpfr_set_emax(128);
  }
  const int ternary = operation(result, a_, b_, mode);
  if (ieee) {
    // The ternary value tells which way the first rounding went, so that cutting to a subnormal's
    // fewer bits does not round twice.
    mpfr_subnormalize(result, ternary, mode);
    mpfr_set_emin(default_emin_);
    mpfr_set_emax(default_emax_);
  }
}

void MpfrOracle::RoundTiesAway(mpfr_ptr result, Operation operation, bool ieee) {
  // A tie is an exact result halfway between its two neighbours; every other result
  // rounds as in ties-to-even.
  Round(result, operation, MPFR_RNDN, ieee);
  Round(down_, operation, MPFR_RNDD, ieee);
  Round(up_, operation, MPFR_RNDU, ieee);
  // Equal neighbours mean an exact result. Next to an infinity, ties-to-even already goes to the
  // infinity at the halfway point, as ties-away would.
  if (mpfr_equal_p(down_, up_) || !mpfr_number_p(up_) || !mpfr_number_p(down_)) return;
  // Exact at 320 bits and in the restored exponent range: between 0 and 2^-149 the midpoint is
  // 2^-150.
  mpfr_add(midpoint_, down_, up_, MPFR_RNDN);
  mpfr_div_2ui(midpoint_, midpoint_, 1, MPFR_RNDN);
  if (mpfr_equal_p(midpoint_, exact_)) {
    mpfr_set(result, mpfr_sgn(exact_) > 0 ? up_ : down_, MPFR_RNDN);
  }
}

std::uint32_t MpfrOracle::WorkbenchPattern(mpfr_srcptr value) {
  // 1.5 has MPFR exponent 1, hence binade 0; scaled by 2^23 it is C00000, which leaves 400000
  // without the implicit bit, under field 127: 3FC00000. The caller must have ruled out zero and
  // magnitudes outside 2^-127 to 2^129, whose field would not fit.
  const long binade = static_cast<long>(mpfr_get_exp(value)) - 1;
  mpfr_mul_2si(scratch_, value, 23 - binade, MPFR_RNDN);
  mpfr_abs(scratch_, scratch_, MPFR_RNDN);
  const unsigned long significand = mpfr_get_ui(scratch_, MPFR_RNDN);
  const std::uint32_t sign = mpfr_sgn(value) < 0 ? 0x80000000u : 0;
  return sign | static_cast<std::uint32_t>(binade + 127) << 23 |
         static_cast<std::uint32_t>(significand - 0x800000ul);
}

MpfrOracle::Operation MpfrOracle::Prepare(const OperationCase& test_case, Reading reading) {
  Operation operation = nullptr;
  switch (test_case.operation) {
    case fpw::Operation::kAdd:
      operation = mpfr_add;
      break;
    case fpw::Operation::kSubtract:
      operation = mpfr_sub;
      break;
    case fpw::Operation::kMultiply:
      operation = mpfr_mul;
      break;
    case fpw::Operation::kDivide:
      operation = mpfr_div;
      break;
    default:
      return nullptr;
  }
  SetOperand(a_, test_case.operands[0], reading);
  SetOperand(b_, test_case.operands[1], reading);
  const int exact_ternary = operation(exact_, a_, b_, MPFR_RNDZ);
  // Division is exempt because a quotient such as 1/3 never terminates.
  if (test_case.operation != fpw::Operation::kDivide && exact_ternary != 0) {
    ADD_FAILURE() << FormatOperationLine(test_case) << ": the oracle lost bits of the exact result";
  }
  return operation;
}

std::optional<std::uint32_t> MpfrOracle::Expected(const OperationCase& test_case, Reading reading,
                                                  Rounding rounding) {
  const Operation operation = Prepare(test_case, reading);
  if (operation == nullptr) return std::nullopt;
  const bool ieee = reading == Reading::kIeee;

  if (rounding == Rounding::kNearMaxMag) {
    RoundTiesAway(rounded_, operation, ieee);
  } else {
    Round(rounded_, operation, MpfrMode(rounding), ieee);
  }

  if (ieee) {
    if (mpfr_nan_p(rounded_)) return 0x7FC00000u;
    return std::bit_cast<std::uint32_t>(mpfr_get_flt(rounded_, MPFR_RNDN));
  }
  // Truncated toward zero, the exact result compares with 2^-127 as the result does.
  if (mpfr_zero_p(exact_) || MagnitudeBelow(exact_, -127)) return std::nullopt;
  // Tested after rounding, because a carry can reach 2^129: 7FFFFFFF+73800000 has no pattern in
  // near_even but keeps 7FFFFFFF in minMag.
  if (!MagnitudeBelow(rounded_, 129)) return std::nullopt;
  return WorkbenchPattern(rounded_);
}

}  // namespace fpw::test_support

namespace fpw::test_support {
namespace {

bool IsSignalling(std::uint32_t pattern) {
  return (pattern & 0x7F800000u) == 0x7F800000u && (pattern & 0x007FFFFFu) != 0 &&
         (pattern & 0x00400000u) == 0;
}

bool IsNaNPattern(std::uint32_t pattern) { return (pattern & 0x7FFFFFFFu) > 0x7F800000u; }

}  // namespace

ExpectedResult MpfrOracle::IeeeWithFlags(const OperationCase& test_case, Rounding rounding,
                                         Tininess tininess) {
  // The operation inside Prepare may itself raise MPFR's sticky flags, so it has to run before
  // they are cleared.
  const Operation operation = Prepare(test_case, Reading::kIeee);
  if (operation == nullptr) return {};
  const bool odd = rounding == Rounding::kOdd;
  const mpfr_rnd_t mode = MpfrMode(rounding);

  // Step 1: the rounding into binary32's range and the flags it raises.
  mpfr_clear_flags();
  mpfr_set_emin(-148);
  mpfr_set_emax(128);
  int ternary = operation(rounded_, a_, b_, mode);
  ternary = mpfr_subnormalize(rounded_, ternary, mode);
  mpfr_set_emin(default_emin_);
  mpfr_set_emax(default_emax_);
  const bool inexact = mpfr_inexflag_p() != 0;
  std::uint8_t flags = inexact ? kFlagInexact : 0;
  if (mpfr_overflow_p()) flags |= kFlagOverflow;
  if (mpfr_divby0_p()) flags |= kFlagInfinite;
  const bool nan_operand =
      IsNaNPattern(test_case.operands[0]) || IsNaNPattern(test_case.operands[1]);
  // MPFR sets its NaN flag for a quiet NaN operand as well, which is not invalid; infinity -
  // infinity has no NaN operand and counts.
  if ((mpfr_nanflag_p() && !nan_operand) || IsSignalling(test_case.operands[0]) ||
      IsSignalling(test_case.operands[1])) {
    flags |= kFlagInvalid;
  }

  // Step 2: the pattern.
  std::uint32_t pattern = 0x7FC00000u;
  if (!mpfr_nan_p(rounded_)) {
    if (rounding == Rounding::kNearMaxMag) RoundTiesAway(rounded_, operation, true);
    pattern = std::bit_cast<std::uint32_t>(mpfr_get_flt(rounded_, MPFR_RNDN));
    // 1/3 is cut to 3EAAAAAA and becomes 3EAAAAAB; a cut pattern that is already odd stays as it
    // is.
    if (odd && ternary != 0) pattern |= 1;
  }

  // Step 3: tininess.
  bool tiny = false;
  if (tininess == Tininess::kBeforeRounding) {
    tiny = mpfr_regular_p(exact_) && MagnitudeBelow(exact_, -126);
  } else {
    // 3F800001*007FFFFF is 2^-126 x (1 - 2^-46): in near_even it rounds to 2^-126 at 24 bits and
    // is not tiny here, though it is before rounding.
    operation(scratch_, a_, b_, mode);
    tiny = mpfr_regular_p(scratch_) && MagnitudeBelow(scratch_, -126);
  }
  if (tiny && inexact) flags |= kFlagUnderflow;
  return {pattern, flags};
}

}  // namespace fpw::test_support
