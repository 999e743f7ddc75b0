#pragma once

#include <string_view>
#include <vector>

namespace fpw {

// The lines of a text file, without their line ends (LF or CR LF). A last line without a
// line end counts; the empty rest after a final line end does not.
//   "a\r\nb\n" -> "a", "b"
std::vector<std::string_view> SplitLines(std::string_view text);

// Whether a line of a case file or report carries nothing: empty, blanks, or a '#' comment.
bool IsBlankOrComment(std::string_view line);

}  // namespace fpw
