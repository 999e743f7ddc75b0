#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/TestCase.h"

namespace fpw {

// Cuts a unit's byte stream into lines (the stand-in has a splitter of its own, with
// other rules for CR LF). A line ends at CR or LF, so CR LF ends one line and
// leaves an empty one, which the protocol skips. Bytes of an unfinished line wait for
// the next Feed. A line keeps only its first kMaxLineLength bytes, so that a unit that
// never ends its line cannot fill the memory.
class UnitLineSplitter {
 public:
  static constexpr std::size_t kMaxLineLength = 4096;

  // Calls `on_line` for every line completed by `bytes`, without its line end.
  void Feed(std::string_view bytes, const std::function<void(std::string_view)>& on_line);

 private:
  std::string partial_;
};

// What a line from a unit means.
struct LineMeaning {
  enum class Kind {
    kSkip,     // empty, a prompt (no letter or digit), or the echo of a sent case
    kPattern,  // an answer: the line's one 8-hex-digit token (either case)
    kGarbled,  // any other line: an answer that holds no pattern
  };
  Kind kind = Kind::kSkip;
  std::uint32_t pattern = 0;  // for kPattern
};

// Reads one line. `is_sent` tells whether a case is one the unit may be echoing; a
// line that holds such a case's 17 characters, with anything around them, is its echo.
//   ""                          -> skip
//   "> "                        -> skip (prompt)
//   "> 3F800000+40000000"       -> skip, when that case was sent
//   "4040000 0"                 -> garbled
//   "= 4040000a"                -> pattern 4040000A
//   "error: overflow"           -> garbled
LineMeaning ReadLine(std::string_view line, const std::function<bool(const TestCase&)>& is_sent);

}  // namespace fpw
