#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/formats/FormatModel.h"
#include "core/model/Platform.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"
#include "standin/SeededFaults.h"
#include "standin/WordsDialect.h"
#include "text/LineEnd.h"

namespace fpw {

// Faults, each on every N-th case or once, on the N-th (0: never). Where two fall on one
// case, a dropped answer wins over a garbled one, and a garbled one over a wrong one.
struct FaultSettings {
  // The last bit of the result flipped (a comparison's 0 and 1 swapped). Where the ieee
  // reading gives a NaN, the infinity of its sign instead (7F800000 for a positive NaN),
  // since a NaN with another last bit would still be taken for the right NaN.
  std::uint32_t wrong_every = 0;
  // The sign bit flipped (a comparison's 0 and 1 swapped); a NaN stays a NaN.
  std::uint32_t flip_sign_every = 0;
  // Once: the sign bit flipped as above, but a NaN in the ieee reading the infinity of
  // its sign, so that the answer is wrong in every reading.
  std::uint32_t wrong_once = 0;
  std::uint32_t drop_every = 0;         // no answer at all
  std::uint32_t garble_every = 0;       // "error: overflow" instead of a pattern
  std::uint32_t garble_once = 0;        // the same, once
  std::uint32_t wrong_flags_every = 0;  // the right pattern with the inexact flag flipped
  std::uint32_t duplicate_every = 0;    // the answer twice
  // An unasked line: by turns a hex word before the answer and a text line after it.
  std::uint32_t note_every = 0;
  std::uint32_t delay_every = 0;   // the answer is slow (see the server's delay)
  std::uint32_t banner_after = 0;  // once, after this case: a restart's banner and prompt
  std::uint32_t stall_after = 0;   // once, after this case: the unit stalls
  SeededFaults seeded;             // on every case of + - * / they apply to
  // Every answer this pattern instead of the right one (a NaN, say, or 1.0); a
  // comparison's answer its last bit.
  std::optional<std::uint32_t> answer_constant;
};

// What the server does with an answer beyond writing it.
struct ResponseTiming {
  bool slow = false;   // it takes the delay
  bool stall = false;  // the unit stalls after it
};

// The syntax of the lines a unit reads and writes.
enum class Dialect {
  kCaseLines,  // "3F800000+40000000" answered "40400000", "sqrt 40800000" "40000000"
  kWords,      // "ADD 3F800000 40000000 RTZ" answered "= 40400000 00" (see WordsDialect.h)
};

struct ResponderSettings {
  Dialect dialect = Dialect::kCaseLines;
  Reading reading = Reading::kWorkbench;
  Rounding rounding = Rounding::kNearEven;  // where the line names no mode
  Platform platform;                        // the unit's implementation choices
  // Case lines in this format through the format model (no faults that change an
  // answer's bits); nothing: binary32, as above.
  std::optional<Format> format;
  LineEnd line_end = LineEnd::kCrLf;
  FaultSettings faults;
};

// Answers the lines a unit receives, as a single-precision unit would. A case line
// (hex digits of either case) is answered with the expected result and the line end: a
// binary32, int32 or uint32 result in eight upper-case hex digits, a comparison in one
// digit, 0 or 1. The four operators keep their 17 characters; every other operation is
// its name and its operands, one space apart (core/model/OperationCase.h):
//   "3F800000+40000000"               -> "40400000\r\n"
//   "3f800000/00000000"               -> "7F800000\r\n"
//   "sqrt 40800000"                   -> "40000000\r\n"
//   "lt 3F800000 40000000"            -> "1\r\n"
// In the workbench reading, a case of + - * / whose exact result has no pattern there gets
// the ieee pattern under the same rounding, as binary32 hardware would give it, and a case
// of any other operation an error line that names the reading it needs:
//   "3F800000-3F800000"               -> "00000000\r\n"
//   "sqrt 40800000"                   -> "error: sqrt needs --model ieee\r\n"
// In the words dialect the answer carries the IEEE flags of the model as well, in the mode
// the line names:
//   "MUL 7F7FFFFF 40000000 RTZ"       -> "= 7F7FFFFF 05\r\n"
//   "LT 7FC00000 3F800000"            -> "= 0 10\r\n"
// In a format (`format`), a case line is its operation's name and operands as wide as the
// format (core/formats/FormatCaseText.h), answered with the format model's result:
//   f16  "add 3C00 4000"              -> "4200\r\n"
//   e4m3 "add 38 38"                  -> "error: e4m3 has conversions only\r\n"
// An empty line gets nothing and any other line "error: not a case". The faults are
// counted over the answered case lines only.
class CaseResponder {
 public:
  explicit CaseResponder(const ResponderSettings& settings);

  // Appends the answer to `line` (given without its end) to `out`.
  ResponseTiming Respond(std::string_view line, std::string& out);

 private:
  void AppendLine(std::string_view text, std::string& out) const;
  // The answer to a case in the dialect, the faults of this case applied.
  std::string Answer(const WordsCase& read) const;
  // The answer to a line in `format`, or the error line; false for no case.
  bool AnswerInFormat(std::string_view line, std::string& answer) const;
  // The case a line holds in the dialect, with the mode it names; nothing for no case.
  std::optional<WordsCase> ReadCase(std::string_view line) const;

  ResponderSettings settings_;
  std::uint64_t cases_ = 0;
  std::uint64_t notes_ = 0;
};

}  // namespace fpw
