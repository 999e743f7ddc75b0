#pragma once

#include <optional>
#include <string>
#include <vector>

#include "text/TextLines.h"

namespace fpw {

// A unit profile (--profile FILE) as the arguments it stands for. Each line is
// "name = value" with a long option's name, or a name alone for an option without a value;
// blank lines and lines that start with '#' are skipped, and blanks around the name and
// the value are dropped. A repeatable option repeats its line.
//   "send = {op} {a} {b}\n# a comment\nop-name = +=ADD\n" -> {"--send={op} {a} {b}",
//                                                             "--op-name=+=ADD"}
// Nothing, with `error` as "LINE: what is wrong", for a line without a name or a file that
// cannot be read.
std::optional<std::vector<std::string>> ProfileArguments(LineReader& lines, std::string& error);

// The folder of the user's profiles, with its slash: $XDG_CONFIG_HOME/fpu-check/, or
// ~/.config/fpu-check/ when XDG_CONFIG_HOME is unset or empty. --profile NAME reads
// NAME there when NAME is no path (has no slash; ./NAME is one in the current folder).
std::string ProfileFolder();

}  // namespace fpw
