/*
 * Cuts text into views in one forward pass, shrinking the remaining view from the front and
 * copying no characters.
 */
#include "workbench/state/LogLines.h"

namespace fpw {

std::vector<std::u16string_view> SplitLogLines(std::u16string_view text,
                                               std::u16string_view line_break) {
  std::vector<std::u16string_view> lines;
  std::u16string_view remaining = text;
  for (std::size_t end = remaining.find(line_break); end != std::u16string_view::npos;
       end = remaining.find(line_break)) {
    // A break at position 0 is an empty line: nothing is stored.
    if (end > 0) lines.push_back(remaining.substr(0, end));
    remaining.remove_prefix(end + line_break.size());
  }
  if (!remaining.empty()) lines.push_back(remaining);
  return lines;
}

}  // namespace fpw
