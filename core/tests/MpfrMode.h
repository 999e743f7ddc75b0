#pragma once

#include <mpfr.h>

#include "core/model/Rounding.h"

namespace fpw::test_support {

// MPFR's rounding for a mode: ties of near_maxMag are the caller's to emulate, and round
// to odd starts from the rounding toward zero, to which the caller adds the odd bit.
inline mpfr_rnd_t MpfrMode(Rounding rounding) {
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

}  // namespace fpw::test_support
