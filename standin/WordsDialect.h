#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/TestCase.h"
#include "core/Verdict.h"

namespace fpw {

// A case in the command-word dialect of firmware: an operator word, two operands of
// eight hex digits and an optional rounding mode, separated by blanks, words of either
// case. The mode words are RNE (near_even), RMM (near_maxMag), RTZ (minMag), RDN (min)
// and RUP (max).
//   "ADD 3F800000 40000000"       -> 3F800000+40000000, the unit's own mode
//   "div 3f800000 00000000 rtz"   -> 3F800000/00000000, minMag
struct WordsCase {
  TestCase test_case;
  std::optional<Rounding> rounding;
};

// Nothing for a line that is no such case.
std::optional<WordsCase> ParseWordsCase(std::string_view line);

// The answer: "= ", the pattern's eight upper-case hex digits, a blank and the flags as
// two hex digits.
//   0x40400000, 0x00 -> "= 40400000 00"
void AppendWordsAnswer(std::uint32_t pattern, std::uint8_t flags, std::string& out);

}  // namespace fpw
