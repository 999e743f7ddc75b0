#pragma once

#include <cstdint>

#include "core/model/ExpectedResult.h"

namespace fpw {

// The IEEE remainder a - n x b of two ieee patterns, n the integer nearest a / b (the even
// one at a tie). It is always exact, so it raises no flag but invalid, and is the same in
// every mode. A zero result has the sign of a; an infinite a or a zero b is invalid.
//   rem 40A00000 40000000 (5 rem 2) -> 3F800000 (5 - 2 x 2)
//   rem 40400000 40000000 (3 rem 2) -> BF800000 (3 - 2 x 2: 1.5 ties to the even 2)
//   rem 3F800000 7F800000           -> 3F800000
ExpectedResult IeeeRemainder(std::uint32_t a, std::uint32_t b);

}  // namespace fpw
