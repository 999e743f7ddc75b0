#pragma once

#include <span>
#include <string>
#include <string_view>

namespace fpw {

// Names of an enumeration put into a text, in their order; `after_first` follows the
// first name.
//   JoinedNames({"after", "before"}, " ")                  -> "after before"
//   ListedNames({"fail", "flags", "garbled"})              -> "fail, flags or garbled"
//   ListedNames({"case", "words"}, " (default)")           -> "case (default) or words"
std::string JoinedNames(std::span<const std::string_view> names, std::string_view between);
std::string ListedNames(std::span<const std::string_view> names, std::string_view after_first = {});

// The words of `text` in lines of at most `width` characters, broken at blanks with '\n'
// (a longer word stands on a line of its own):
//   "+ - * / sqrt", 7 -> "+ - * /\nsqrt"
std::string WrappedWords(std::string_view text, std::size_t width);

// The names of a table one blank apart, made once, as an option's words:
//   BlankJoined<kTininessNames>() -> "after before"
template <const auto& kNames>
std::string_view BlankJoined() {
  static const std::string joined = JoinedNames(kNames, " ");
  return joined;
}

}  // namespace fpw
