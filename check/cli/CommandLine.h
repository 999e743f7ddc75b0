#pragma once

#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

#include "check/cli/CommandOptions.h"

namespace fpw {

// The outcome of reading fpu-check's arguments.
struct ParsedCommand {
  enum class Kind {
    kRun,
    kExpect,
    kVectors,
    kMap,
    kMerge,
    kExplain,
    kShrink,
    kShowText,    // --help or --version: print `text` on stdout, exit 0
    kUsageError,  // print `text` on stderr, exit 2
  };
  Kind kind = Kind::kUsageError;
  RunOptions run;
  ExpectOptions expect;
  VectorsOptions vectors;
  MapOptions map;
  MergeOptions merge;
  ExplainOptions explain;
  ShrinkOptions shrink;
  std::string text;
};

// Reads `arguments` (the program name first) against the option table, GNU style:
// `--cases 10`, `--cases=10` and `--ca 10` alike, `--` before operands that look like
// options. The first operand is the command; an option it does not take is a usage error.
// `COMMAND --help` shows that command's options only. A usage error's text is the message
// lines coreutils would print:
//   "fpu-check: --baud: not a number from 1 to 2147483647: 'fast'\nTry 'fpu-check --help' ..."
ParsedCommand ParseCommandLine(const QStringList& arguments, const std::string& version);

// The names of fpu-check's commands, in the order of its help.
std::vector<std::string_view> CheckCommandNames();

}  // namespace fpw
