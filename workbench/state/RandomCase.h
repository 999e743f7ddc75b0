#pragma once

#include <cstdint>

// The hex digits of a generated case. Generate and the random draws behind it are
// commands of WorkbenchState and are declared with it.

namespace fpw {

// One digit value as one hex character: '0'..'9' for 0..9 and 'A'..'F' for 10..15.
//   NibbleToHex(7) -> '7', NibbleToHex(12) -> 'C'
char NibbleToHex(std::int16_t n);

}  // namespace fpw
