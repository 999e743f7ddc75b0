#pragma once

#include <mpfr.h>

#include <cstdint>
#include <optional>

#include "core/model/ExceptionFlags.h"
#include "core/model/ExpectedResult.h"
#include "core/model/OperationCase.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"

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

  std::optional<std::uint32_t> Expected(const OperationCase& test_case, Reading reading,
                                        Rounding rounding);

  // The ieee result and its flags, all six modes. Inexact, overflow, division by zero and
  // invalid are MPFR's own flags of the rounding subnormalised in binary32's range (a
  // signalling NaN, which MPFR does not know, raises invalid by its bits). Underflow is
  // tiny and inexact, tiny meaning below 2^-126 once MPFR has rounded to 24 bits in its
  // own unbounded exponent range (after rounding), or exactly (before). Round to odd is
  // toward zero with the last bit set when inexact; near_maxMag raises the flags of
  // near_even, from which it differs only at ties, where neither overflows nor escapes
  // tininess without the other.
  ExpectedResult IeeeWithFlags(const OperationCase& test_case, Rounding rounding,
                               Tininess tininess);

 private:
  using Operation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

  // The operation of the case's operator, with the operands set and the exact result in
  // exact_; nothing for another operator.
  Operation Prepare(const OperationCase& test_case, Reading reading);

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
