#pragma once

#include <string_view>

namespace fpw {

// What ends a line sent over a serial link.
enum class LineEnd { kCr, kLf, kCrLf };

// The names options take for them, in the order of the enum, separated by blanks.
inline constexpr std::string_view kLineEndNames = "cr lf crlf";

// kCr -> "cr", kLf -> "lf", kCrLf -> "crlf": its word among kLineEndNames.
constexpr std::string_view LineEndName(LineEnd line_end) {
  std::string_view names = kLineEndNames;
  for (int i = 0; i < static_cast<int>(line_end); ++i) names.remove_prefix(names.find(' ') + 1);
  return names.substr(0, names.find(' '));
}
static_assert(LineEndName(LineEnd::kCrLf) == "crlf");

// kCr -> "\r", kLf -> "\n", kCrLf -> "\r\n".
constexpr std::string_view LineEndBytes(LineEnd line_end) {
  switch (line_end) {
    case LineEnd::kCr:
      return "\r";
    case LineEnd::kLf:
      return "\n";
    case LineEnd::kCrLf:
      break;
  }
  return "\r\n";
}

}  // namespace fpw
