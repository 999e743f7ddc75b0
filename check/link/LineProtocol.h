#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "text/LineSplitter.h"

namespace fpw {

// A unit's byte stream cut into lines: CR, LF and CR LF each end one, and a line keeps
// only its first kMaxLineLength bytes, so that a unit that never ends its line cannot fill
// the memory.
using UnitLineSplitter = LineSplitter;

// What a line from a unit means.
struct LineMeaning {
  enum class Kind {
    kSkip,     // empty, a prompt (no letter or digit), or the echo of a sent case
    kPattern,  // an answer: the line's one 8-hex-digit token (either case), or its lone digit
    kGarbled,  // any other line: an answer that holds no pattern
  };
  Kind kind = Kind::kSkip;
  std::uint32_t pattern = 0;  // for kPattern
  // The default rule read a line of one token, 0 or 1: the answer of a comparison, and of
  // no other case (CaseJudge::ForCase).
  bool lone_digit = false;
  // What an answer expression read besides the pattern: the IEEE flags (TestFloat's bits)
  // and the case number the unit echoed. Nothing where the line gives none.
  std::optional<std::uint8_t> flags;
  std::optional<std::uint64_t> number;
};

// Whether a line holds no letter or digit: an empty line or a prompt ("> ").
bool IsBlankOrPrompt(std::string_view line);

// The answer a line's one token of eight hex digits (either case, 0x or not) gives, with
// tokens cut at every character other than a letter or digit; garbled when it holds no
// such token or more than one. A line whose one token is the digit 0 or 1 is that value,
// marked lone_digit.
//   "= 4040000a" -> pattern 4040000A        "4040000 0" -> garbled      "1" -> 1, lone digit
LineMeaning ReadHexToken(std::string_view line);

}  // namespace fpw
