#pragma once

#include <cstdint>
#include <optional>

#include "core/TestCase.h"
#include "core/Verdict.h"

namespace fpw {

// The IEEE 754 exception flags of a case in the ieee reading, as TestFloat's lines write
// them: bit 0 inexact, 1 underflow (tiny after rounding and inexact), 2 overflow, 3 infinite
// (division by zero), 4 invalid. The host's own single-precision arithmetic raises them,
// so near_maxMag, which it lacks, gives nothing.
//   3F800000/40400000 (1/3) -> 01; 3F800000/00000000 -> 08; 00000000/00000000 -> 10
std::optional<std::uint8_t> IeeeExceptionFlags(const TestCase& test_case, Rounding rounding);

}  // namespace fpw
