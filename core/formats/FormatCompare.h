#pragma once

#include <cstdint>

#include "core/formats/Format.h"
#include "core/formats/FormatRounding.h"
#include "core/model/Operation.h"
#include "core/model/Platform.h"

namespace fpw {

// The six comparisons (eq lt le eq_signaling lt_quiet le_quiet) on patterns of one format,
// as the binary32 model's Compare: the answer 0 or 1, -0 equal to +0, every comparison with
// a NaN 0; a signalling NaN raises invalid in all six, lt, le and eq_signaling on any NaN.
//   f16 le 8000 0000 -> 1      f64 lt 7FF8000000000000 0 -> 0, invalid
WideResult CompareIn(const FormatLayout& f, Operation comparison, std::uint64_t a, std::uint64_t b);

// min and max by the platform's convention, as the binary32 model's MinOrMax.
//   f16 min 8000 0000 -> 8000     f16 max 7E00 BC00 -> BC00 (minimumNumber)
WideResult MinOrMaxIn(const FormatLayout& f, Operation operation, std::uint64_t a, std::uint64_t b,
                      const Platform& platform);

}  // namespace fpw
