#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fpw {

// The words of a command line as a POSIX shell splits them, with nothing expanded:
// blanks separate words; single quotes keep everything up to the next one; double quotes
// keep everything but a backslash before $ ` " \ or a newline; a backslash outside quotes
// keeps the next character. There are no variables, globs or redirections.
//   "./Vfpu +trace"                -> {"./Vfpu", "+trace"}
//   "sim 'a b' \"c \\\"d\\\"\" e\\ f" -> {"sim", "a b", "c \"d\"", "e f"}
//   "''"                           -> {""}
// Nothing, with `error` set, for an unterminated quote or a backslash at the end.
std::optional<std::vector<std::string>> SplitCommandWords(std::string_view command,
                                                          std::string& error);

}  // namespace fpw
