#pragma once

#include <QStringList>
#include <string>

#include "check/cli/RunOptions.h"

namespace fpw {

// The outcome of reading fpu-check's arguments.
struct ParsedCommand {
  enum class Kind {
    kRun,
    kExpect,
    kVectors,
    kMap,
    kShowText,    // --help or --version: print `text` on stdout, exit 0
    kUsageError,  // print `text` on stderr, exit 2
  };
  Kind kind = Kind::kUsageError;
  RunOptions run;
  ExpectOptions expect;
  VectorsOptions vectors;
  MapOptions map;
  std::string text;
};

// Reads `arguments` (the program name first), GNU style: `--cases 10` and `--cases=10`
// alike. A usage error's text is the message lines coreutils would print:
//   "fpu-check: --baud: not a positive number: 'fast'\nTry 'fpu-check --help' ..."
ParsedCommand ParseCommandLine(const QStringList& arguments, const std::string& version);

}  // namespace fpw
