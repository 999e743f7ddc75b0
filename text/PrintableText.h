#pragma once

#include <string>
#include <string_view>

namespace fpw {

// `text` as a message can show it: control bytes and DEL as \xNN, so that a NUL does not
// cut the message short and no byte moves the terminal's cursor; all else as it is.
//   "3F8\0\x1B[2J" -> "3F8\x00\x1B[2J"
std::string Printable(std::string_view text);

}  // namespace fpw
