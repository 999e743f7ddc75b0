#pragma once

#include <mpfr.h>

#include <cstdint>
#include <optional>

#include "core/TestCase.h"
#include "core/Verdict.h"

namespace fpw::test_support {

// The expected pattern of a case worked out by MPFR, sharing no code with the verdict
// model: operands set from their fields (workbench) or through float (ieee), every
// rounding done by MPFR at precision 24, with its subnormal emulation over the ieee
// exponent range and an unbounded range plus explicit bounds for the workbench reading.
class MpfrOracle {
 public:
  MpfrOracle();
  ~MpfrOracle();
  MpfrOracle(const MpfrOracle&) = delete;
  MpfrOracle& operator=(const MpfrOracle&) = delete;

  std::optional<std::uint32_t> Expected(const TestCase& test_case, Reading reading,
                                        Rounding rounding);

 private:
  using Operation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

  // The result at precision 24 in a directed or ties-to-even mode, subnormalised in the
  // ieee range when `ieee`.
  void Round(mpfr_ptr result, Operation operation, mpfr_rnd_t mode, bool ieee);
  // The result rounded to nearest with ties away from zero.
  void RoundTiesAway(mpfr_ptr result, Operation operation, bool ieee);
  bool MagnitudeBelow(mpfr_srcptr value, long exponent);
  std::uint32_t WorkbenchPattern(mpfr_srcptr value);

  mpfr_exp_t default_emin_;
  mpfr_exp_t default_emax_;
  mpfr_t a_, b_, exact_, rounded_, down_, up_, midpoint_, magnitude_, scratch_;
};

}  // namespace fpw::test_support
