#pragma once

#include "core/model/OperationCase.h"
#include "core/model/Reading.h"
#include "core/model/RoundBinary32.h"

namespace fpw {

// The exact result of a case whose result is a binary32, before any rounding, in one
// reading: what the features of a judged case are read from (where the exact result lies
// between two patterns, what a cut instead of a rounding gives).
struct ExactValue {
  enum class Kind {
    kNumber,  // nonzero and finite, in `number`
    kZero,    // exactly zero, of either sign
    kOther,   // an infinity, a NaN, or no binary32 result (a comparison, a conversion to an
              // integer, any operation but + - * / in the workbench reading)
  };
  Kind kind = Kind::kOther;
  UnroundedResult number;
};

// The exact result of the case with its operands read in `reading`. Bits that no rounding
// can reach are kept only as the sticky part, so every rounding of `number` is exact.
//   add 3F800000 33800000, either -> 1 + 2^-24, as (2^24 + 1) x 2^-24 scaled up
//   sub 3F800000 3F800000         -> kZero
//   div 3F800000 40400000 (1/3)   -> sticky set
//   sqrt BF800000, ieee           -> kOther (a NaN)
ExactValue ExactValueOf(const OperationCase& test_case, Reading reading);

}  // namespace fpw
