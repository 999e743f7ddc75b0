#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/window/OperandSlot.h"

namespace fpw {

// The four working lines of a calculation, txt(0) to txt(3).
using WorkingLines = std::array<std::string, 4>;

// Puts blanks in front of `text` until it is five characters long; a longer text comes
// back unchanged.
//   PadLeft5("15") -> "   15"    PadLeft5("") -> "     "    PadLeft5("123456") -> "123456"
std::string PadLeft5(std::string text);

// The working of `a` op `b` = `result`, op being OperatorSymbol(op_code). Both slots
// must have been converted to bits and decoded. For 3F800000 + 40000000 = 3:
//   line 0, hex digits as numbers, each right-aligned in five columns (unset: blanks):
//     "    3   15    8    0    0    0    0    0 +     4    0    0 ... 0"
//   line 1, the bits in groups of four, each group followed by a blank:
//     " 0011 1111 1000 0000 0000 0000 0000 0000 +  0100 0000 ... 0000 "
//   line 2, sign prefix with the implied 1, fraction bits (4 4 4 4 4 3), exponent field:
//     "(+1.0000 0000 0000 0000 0000 000 x2^ 0111 1111) + (+1.0000 ... x2^ 1000 0000)"
//   line 3, the values:
//     "(1) + (2) = (3)"
// Nibble n of an operand ends in the same column of lines 0 and 1, and op starts in
// column 42 of both; a negative operand's prefix in line 2 is "(-1.".
WorkingLines BuildWorkingLines(const OperandSlot& a, const OperandSlot& b, std::int16_t op_code,
                               double result);

}  // namespace fpw
