#pragma once

#include "core/Conversions.h"
#include "core/ExceptionFlags.h"
#include "core/ExpectedResult.h"
#include "core/OperationCase.h"
#include "core/Verdict.h"

namespace fpw {

// The expected result of a case of any operation, with its flags: a binary32 pattern, 0 or
// 1 for a comparison, or the bits of an int32 or uint32. + - * / are read in either
// reading; every other operation only in the ieee reading, and has no result (nothing) in
// the workbench reading.
//   sqrt 40800000, ieee          -> 40000000, 00
//   f2i 3FC00000, ieee near_even -> 00000002, 01 (inexact)
//   lt 7FC00000 3F800000, ieee   -> 0, 10 (invalid)
ExpectedResult ExpectedOperation(const OperationCase& test_case, Reading reading, Rounding rounding,
                                 Tininess tininess, IntOverflow int_overflow = IntOverflow::kRiscV);

}  // namespace fpw
