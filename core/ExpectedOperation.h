#pragma once

#include "core/Conversions.h"
#include "core/ExceptionFlags.h"
#include "core/ExpectedResult.h"
#include "core/OperationCase.h"
#include "core/Platform.h"
#include "core/Verdict.h"

namespace fpw {

// The version of the results below, which a run's manifest records, so that a run does not
// resume or join a report whose results an older model gave otherwise. Version 2 rounds to
// odd in rint, f2i and f2u to the odd one of the two integers around an inexact value;
// version 1 rounded toward zero.
inline constexpr int kModelVersion = 2;

// The expected result of a case of any operation, with its flags: a binary32 pattern, 0 or
// 1 for a comparison, or the bits of an int32 or uint32. + - * / are read in either
// reading; every other operation only in the ieee reading, and has no result (nothing) in
// the workbench reading. The platform's choices decide the bits of a NaN result, min and
// max, tininess and the conversions to integers.
//   sqrt 40800000, ieee          -> 40000000, 00
//   f2i 3FC00000, ieee near_even -> 00000002, 01 (inexact)
//   lt 7FC00000 3F800000, ieee   -> 0, 10 (invalid)
//   sqrt FF800001, ieee x86      -> FFC00001, 10
ExpectedResult ExpectedOperation(const OperationCase& test_case, Reading reading, Rounding rounding,
                                 const Platform& platform = {});

// The platform's NaN result for a case whose operation gave a NaN (the canonical one), by the
// platform's NaN rule, the operands in the order it reads them.
std::uint32_t PlatformNaN(const OperationCase& test_case, const Platform& platform);

}  // namespace fpw
