#pragma once

#include <span>

#include "check/cli/CommandLine.h"
#include "text/OptionTable.h"

namespace fpw {

// Every option of fpu-check: its name, the commands that take it, the kind and range of its
// value, where the value goes and its help line, in the order --help lists them. A new
// option is one more row here.
std::span<const OptionRow<ParsedCommand>> CheckOptionTable();

}  // namespace fpw
