#include "workbench/state/LogLines.h"

namespace fpw {

std::vector<std::u16string_view> SplitLogLines(std::u16string_view text) {
  static constexpr std::u16string_view kLineBreak = u"\r\n";
  std::vector<std::u16string_view> lines;
  std::u16string_view remaining = text;
  for (std::size_t end = remaining.find(kLineBreak); end != std::u16string_view::npos;
       end = remaining.find(kLineBreak)) {
    if (end > 0) lines.push_back(remaining.substr(0, end));
    remaining.remove_prefix(end + kLineBreak.size());
  }
  if (!remaining.empty()) lines.push_back(remaining);
  return lines;
}

}  // namespace fpw
