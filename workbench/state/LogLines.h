#pragma once

#include <string_view>
#include <vector>

namespace fpw {

// The non-empty lines of a pasted list, in order. Only the exact pair CR LF (or the given
// `line_break`) ends a line; a lone CR or a lone LF stays inside its line, and a last line
// without a closing CR LF still counts. Empty lines are skipped; nothing is trimmed.
//   u"3F800000\r\n\r\n40000000"  -> u"3F800000", u"40000000"
//   u"3F800000\n40000000\r\n"    -> u"3F800000\n40000000"
// The views point into `text`.
std::vector<std::u16string_view> SplitLogLines(std::u16string_view text,
                                               std::u16string_view line_break = u"\r\n");

}  // namespace fpw
