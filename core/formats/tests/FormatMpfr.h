#pragma once

#include <mpfr.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "core/formats/FormatModel.h"

namespace fpw::test_support {

// The expected result of a format case worked out by MPFR, sharing no code with the format
// model but the format table: operands decoded from their fields, every rounding done by
// MPFR at the format's precision with its exponent range and subnormal emulation set to the
// format (emin, emax, subnormalize). Flags: inexact from MPFR's ternary, overflow, infinite
// and invalid from MPFR's flags, underflow as tiny and inexact (tiny: below 2^emin once
// MPFR has rounded to p bits in its own range, or exactly). Round to odd is toward zero
// with the last bit set when inexact; near_maxMag is near_even but at a tie, found as an
// exact value on the midpoint of its two neighbours. A format without infinities overflows
// past its largest finite. Nothing for a NaN operand, whose bits are the model's own rules.
// The platform is RISC-V's: the canonical NaN, minimumNumber, the nearest end of the range.
class FormatMpfr {
 public:
  FormatMpfr();
  ~FormatMpfr();
  FormatMpfr(const FormatMpfr&) = delete;
  FormatMpfr& operator=(const FormatMpfr&) = delete;

  std::optional<WideResult> Expected(const FormatCase& test_case, Rounding rounding,
                                     Tininess tininess, bool saturate = false);

 private:
  using Compute = std::function<int(mpfr_ptr, mpfr_rnd_t)>;

  // The result of `compute` rounded to the format in an MPFR mode, and whether it was
  // inexact; MPFR's flags as it left them.
  bool RoundIn(Format format, const Compute& compute, mpfr_rnd_t mode);
  std::optional<WideResult> Rounded(Format format, const Compute& compute, Rounding rounding,
                                    Tininess tininess, bool saturate);
  // a_ rounded to an integral value in wide_ in the mode; whether that changed it.
  bool Integral(mpfr_srcptr value, Rounding rounding);
  std::optional<WideResult> ToInteger(Rounding rounding, int width, bool is_signed);
  void SetOperand(mpfr_ptr target, Format format, std::uint64_t pattern);
  std::uint64_t PatternOf(Format format, mpfr_srcptr value);

  mpfr_exp_t default_emin_;
  mpfr_exp_t default_emax_;
  mpfr_t a_, b_, c_, result_, wide_, away_, midpoint_;
};

}  // namespace fpw::test_support
