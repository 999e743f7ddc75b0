#pragma once

#include <cstdint>
#include <optional>

#include "core/model/OperationCase.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"

namespace fpw {

// The correctly rounded pattern of the exact result of the case. Nothing in the
// workbench reading when the result has no pattern there: exactly zero, below 2^-127
// in magnitude, or rounding to 2^129 or more. In the ieee reading every case has a
// pattern (a NaN result gives 7FC00000). A case whose operation is none of + - * / has
// none in either reading.
//   3F800000+33800000 (1 + 2^-24), near_even -> 3F800000; near_maxMag, max -> 3F800001
//   3F800000-3F800000, workbench -> nothing; ieee -> 00000000, and 80000000 in min
//   7F000000*40000000 (2^128), workbench -> 7F800000; ieee near_even -> 7F800000 (the
//   infinity), minMag -> 7F7FFFFF
std::optional<std::uint32_t> ExpectedPattern(const OperationCase& test_case, Reading reading,
                                             Rounding rounding);

}  // namespace fpw
