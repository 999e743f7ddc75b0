/*
 * Maps the parsed command line to an exit status: help and version print to standard output and
 * give 0, a bad command line prints its error and gives 2, and serving returns whatever RunStandIn
 * returns.
 */
#include <cstdio>
#include <span>

#include "standin/Options.h"
#include "standin/RunStandIn.h"

int main(int argc, char* argv[]) {
  const fpw::CommandLine command_line =
      fpw::ParseCommandLine(std::span<const char* const>(argv + 1, argc - 1));
  switch (command_line.action) {
    case fpw::CommandLine::Action::kHelp:
      std::fputs(fpw::UsageText().c_str(), stdout);
      return 0;
    case fpw::CommandLine::Action::kVersion:
      std::printf("fpu-standin %s\n", FPW_VERSION);
      return 0;
    case fpw::CommandLine::Action::kError:
      std::fprintf(stderr, "fpu-standin: %s (try --help)\n", command_line.error.c_str());
      return 2;
    case fpw::CommandLine::Action::kServe:
      break;
  }
  return fpw::RunStandIn(command_line.options);
}
