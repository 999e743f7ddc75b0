#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace fpw {

// A line received between two anchors, as placement sees it.
struct WindowLine {
  bool pattern = false;  // a pattern line; otherwise a line with no pattern in it
  std::string_view text;
};

// The line placed on a try, by index into the window's lines.
struct PlacedLine {
  std::size_t line = 0;
  // Placed as the likeliest reading of a window whose count is off: a failing answer to
  // be shown again, never a pass.
  bool doubtful = false;
};

// Which line answers each try of a window; nothing for a try that went unanswered or whose
// line the window cannot tell. `fits(line, try)` tells whether the pattern line at that
// index passes that try, and `may_answer(line, try)` whether the line came after the try
// was sent.
//   - As many pattern lines as tries: each is its try's own.
//   - Tries of one case (`one_case`) and fewer pattern lines, all alike: the lines are
//     that case's answers, whichever try went unanswered.
//   - More pattern lines: a try is placed where every choice of the extra lines gives it
//     one text (an answer and its repeat).
//   - Fewer pattern lines, but as many lines as tries (`fill_gaps`), each after its try:
//     the lines without a pattern fill the gaps, as a unit's garbled answers do.
//   - One pattern line more or fewer, otherwise: content cannot say for sure where a line
//     came extra or went missing, since a wrong answer reads as an extra line as well as a
//     repeat does. The places that leave the fewest answers failing are the likeliest; a
//     try whose line fails it at every such place is placed, doubtful, so that its case
//     goes again and shows the answer. A gap only one place explains takes the one line
//     without a pattern that came there, doubtful too.
std::vector<std::optional<PlacedLine>> PlaceLines(
    std::size_t tries, const std::vector<WindowLine>& lines, bool one_case, bool fill_gaps,
    const std::function<bool(std::size_t line, std::size_t try_index)>& fits,
    const std::function<bool(std::size_t line, std::size_t try_index)>& may_answer);

}  // namespace fpw
