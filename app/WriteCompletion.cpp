// Writes the bash completion script of fpu-check or fpu-standin, made from the program's
// own option table, for the package to install. Usage: fpw_write_completion PROGRAM FILE
#include <cstdio>
#include <string>
#include <string_view>

#include "check/cli/CheckOptionTable.h"
#include "check/cli/CommandLine.h"
#include "standin/Options.h"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fputs("usage: fpw_write_completion fpu-check|fpu-standin FILE\n", stderr);
    return 2;
  }
  const std::string_view program = argv[1];
  std::string script;
  if (program == "fpu-check") {
    script = fpw::BashCompletion(program, fpw::InfosOf(fpw::CheckOptionTable()),
                                 fpw::CheckCommandNames());
  } else if (program == "fpu-standin") {
    script = fpw::BashCompletion(program, fpw::StandInOptionInfos(), {});
  } else {
    std::fprintf(stderr, "fpw_write_completion: unknown program '%s'\n", argv[1]);
    return 2;
  }
  std::FILE* file = std::fopen(argv[2], "w");
  if (file == nullptr || std::fputs(script.c_str(), file) < 0 || std::fclose(file) != 0) {
    std::perror(argv[2]);
    return 2;
  }
  return 0;
}
