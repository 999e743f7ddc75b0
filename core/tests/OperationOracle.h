#pragma once

#include <mpfr.h>

#include "core/model/ExceptionFlags.h"
#include "core/model/ExpectedResult.h"
#include "core/model/OperationCase.h"
#include "core/model/Rounding.h"

namespace fpw::test_support {

// The expected result and flags of a case of an operation beyond + - * /, in the ieee
// reading, worked out with no code of the model: sqrt, fma, rem, rint, nearbyint, i2f and
// u2f by MPFR at precision 24 over binary32's exponent range with its subnormal emulation;
// f2i, f2u, min, max and the comparisons from the operands' exact values as doubles. Its
// flags: inexact from MPFR's ternary value (never for nearbyint), overflow from MPFR's
// flag, underflow as inexact and tiny (checked against 2^-126 in an unbounded range),
// invalid from its own rules for NaN operands and MPFR's NaN results. Round to odd is
// toward zero with the last bit set when inexact, to an integer as to 24 bits; ties away
// from zero, where MPFR has no mode, from the neighbours below and above. NaN results are
// 7FC00000, min and max minimumNumber's: RISC-V's choices.
class OperationOracle {
 public:
  OperationOracle();
  ~OperationOracle();
  OperationOracle(const OperationOracle&) = delete;
  OperationOracle& operator=(const OperationOracle&) = delete;

  ExpectedResult Expected(const OperationCase& test_case, Rounding rounding, Tininess tininess);

 private:
  // The operation into `result` at its precision, in the current exponent range.
  int Evaluate(mpfr_ptr result, mpfr_rnd_t mode);
  // Rounded in binary32's range; returns the ternary value after subnormalising.
  int EvaluateInRange(mpfr_ptr result, mpfr_rnd_t mode);
  ExpectedResult Rounded(Rounding rounding, Tininess tininess);
  ExpectedResult RoundedToIntegral(Rounding rounding);

  Operation operation_ = Operation::kSqrt;
  mpfr_exp_t default_emin_;
  mpfr_exp_t default_emax_;
  mpfr_t a_, b_, c_, exact_, result_, down_, up_, midpoint_;
};

}  // namespace fpw::test_support
