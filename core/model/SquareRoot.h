#pragma once

#include <cstdint>

#include "core/model/ExpectedResult.h"
#include "core/model/Rounding.h"

namespace fpw {

// The square root of an integer m below 2^62: the largest r with r^2 <= m, and whether
// r^2 == m.
//   50 -> 7, not exact      49 -> 7, exact
struct IntegerRoot {
  std::uint64_t root = 0;
  bool exact = false;
};
IntegerRoot IntegerSquareRoot(std::uint64_t m);

// The square root of an ieee pattern, rounded once; never tiny, never too large. -0 gives
// -0; a negative number or -inf gives 7FC00000 and invalid.
//   40800000 (4) -> 40000000     80000000 -> 80000000     BF800000 -> 7FC00000, invalid
ExpectedResult SquareRoot(std::uint32_t a, Rounding rounding);

}  // namespace fpw
