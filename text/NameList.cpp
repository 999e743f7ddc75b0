/*
 * Builds strings out of word lists: two joiners for names and a greedy wrapper for running text.
 */
#include "text/NameList.h"

#include <algorithm>

namespace fpw {

std::string JoinedNames(std::span<const std::string_view> names, std::string_view between) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += between;
    text += names[i];
  }
  return text;
}

std::string ListedNames(std::span<const std::string_view> names, std::string_view after_first) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The last name gets " or ", so two names read "a or b", without a comma.
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
    if (i == 0) text += after_first;
  }
  return text;
}

std::string WrappedWords(std::string_view text, std::size_t width) {
  std::string wrapped;
  std::size_t line_start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t end = std::min(text.find(' ', i), text.size());
    const std::string_view word = text.substr(i, end - i);
    if (wrapped.size() > line_start) {
      // The + 1 is the blank before the word: at width 7, "+ - * /" fills the line and "sqrt"
      // would make it 12, so it moves down.
      if (wrapped.size() - line_start + 1 + word.size() > width) {
        wrapped += '\n';
        line_start = wrapped.size();
      } else {
        wrapped += ' ';
      }
    }
    wrapped += word;
    i = end;
  }
  return wrapped;
}

}  // namespace fpw
