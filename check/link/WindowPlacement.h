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
  bool repeats = false;  // a pattern line with the text of the pattern line before it
};

// Which line answers each try of a window, by index into `lines`; nothing for a try that
// went unanswered or whose line the window cannot tell. `may_answer(line, try)` tells
// whether the line came after the try was sent. Content cannot say where a line came extra
// or went missing: a wrong answer reads as an extra line as well as a repeat does, and a
// lost answer's place taken by another line reads as a wrong answer. So only the count
// places lines:
//   - As many pattern lines as tries: each is its try's own.
//   - Tries of one case (`one_case`) and fewer pattern lines, all alike: the lines are
//     that case's answers, whichever try went unanswered.
//   - More pattern lines, each a repeat of the line before it or repeated by the next, as
//     many beyond the tries as there are repeats: the repeats are the extra lines, as a
//     line that doubles every answer gives, and the others are placed by count.
//   - More pattern lines otherwise: a try is placed where every choice of the extra lines
//     gives it one text (an answer and its repeat).
//   - Fewer pattern lines, but as many lines as tries (`fill_gaps`), each after its try:
//     the lines without a pattern fill the gaps, as a unit's garbled answers do.
//   - Otherwise no try is placed.
std::vector<std::optional<std::size_t>> PlaceLines(
    std::size_t tries, const std::vector<WindowLine>& lines, bool one_case, bool fill_gaps,
    const std::function<bool(std::size_t line, std::size_t try_index)>& may_answer);

}  // namespace fpw
