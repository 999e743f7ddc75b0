#pragma once

#include <string>
#include <string_view>

namespace fpw {

// The one rule by which text that came from outside is shown, such as a unit's raw
// answer in the reports (the CSV, the JUnit report, the failure map) or a bad field in a
// message, so that no byte cuts a message short or moves the terminal's cursor: printable
// UTF-8 stays as it is, a backslash is doubled, and every other byte (control bytes, DEL, the C1
// controls, bytes that are no part of a valid UTF-8 sequence, as a telnet server's IAC or a line at
// the wrong baud rate sends) is written \xHH. The result is always valid, printable UTF-8, and
// UnescapeBytes gives the bytes back:
//   bytes 34 30 0D        -> text 40\x0D
//   bytes FF FB 01 6F 6B  -> text \xFF\xFB\x01ok   (a telnet IAC WILL ECHO, then "ok")
//   bytes 43 3A 5C 64     -> text C:\\d
//   bytes 33 C3 A9        -> text 3é             (valid UTF-8 stays)
std::string EscapeBytes(std::string_view raw);

// The bytes EscapeBytes wrote `text` from; a backslash it could not have written (as
// in a report of an older version) stays as it is.
std::string UnescapeBytes(std::string_view text);

}  // namespace fpw
