#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/OperationCase.h"
#include "core/model/Rounding.h"

namespace fpw {

// A case in the command-word dialect of firmware: an operation word, the operation's
// operands of eight hex digits each and an optional rounding mode, separated by blanks,
// words of either case. The operation words are ADD, SUB, MUL and DIV for + - * /, and
// the name of every other operation (SQRT, FMA, REM, MIN, MAX, EQ, LT, LE, EQ_SIGNALING,
// LT_QUIET, LE_QUIET, F2I, F2U, I2F, U2F, RINT). The mode words are RNE (near_even), RMM
// (near_maxMag), RTZ (minMag), RDN (min), RUP (max) and ROD (odd).
//   "ADD 3F800000 40000000"                -> 3F800000+40000000, the unit's own mode
//   "div 3f800000 00000000 rtz"            -> 3F800000/00000000, minMag
//   "FMA 3F800000 40000000 40400000 ROD"   -> fma of the three, odd
//   "SQRT 40800000 40800000"               -> nothing: sqrt takes one operand
struct WordsCase {
  OperationCase test_case;
  std::optional<Rounding> rounding;
};

// Nothing for a line that is no such case.
std::optional<WordsCase> ParseWordsCase(std::string_view line);

// The answer: "= ", the result as the case-line dialect writes it, a blank and the flags
// as two hex digits.
//   "40400000", 0x00 -> "= 40400000 00"      "0", 0x10 -> "= 0 10"
void AppendWordsAnswer(std::string_view result, std::uint8_t flags, std::string& out);

}  // namespace fpw
