#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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
  // What an answer expression read besides the pattern: the IEEE flags (TestFloat's bits)
  // and the case number the unit echoed. Nothing where the line gives none.
  std::optional<std::uint8_t> flags;
  std::optional<std::uint64_t> number;
};

// Whether a line holds no letter or digit: an empty line or a prompt ("> ").
bool IsBlankOrPrompt(std::string_view line);

// The answer a line's one token of eight hex digits (either case, 0x or not) gives, with
// tokens cut at every character other than a letter or digit; garbled when it holds no
// such token or more than one.
//   "= 4040000a" -> pattern 4040000A        "4040000 0" -> garbled
LineMeaning ReadHexToken(std::string_view line);

}  // namespace fpw
