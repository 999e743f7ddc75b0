#include <QCoreApplication>
#include <cstdio>
#include <random>
#include <unistd.h>

#include "check/CaseSourceFactory.h"
#include "check/CheckRun.h"
#include "check/CommandLine.h"
#include "check/ExpectCommand.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const fpw::ParsedCommand parsed = fpw::ParseCommandLine(app.arguments(), FPW_VERSION);
  switch (parsed.kind) {
    case fpw::ParsedCommand::Kind::kShowText:
      std::fputs(parsed.text.c_str(), stdout);
      return fpw::kExitPassed;
    case fpw::ParsedCommand::Kind::kUsageError:
      std::fputs(parsed.text.c_str(), stderr);
      return fpw::kExitTrouble;
    case fpw::ParsedCommand::Kind::kExpect:
      return fpw::RunExpect(parsed.expect, stdout, stderr);
    case fpw::ParsedCommand::Kind::kRun:
      break;
  }
  std::uint64_t seed = 0;
  if (parsed.run.seed) {
    seed = *parsed.run.seed;
  } else {
    std::random_device device;
    seed = (static_cast<std::uint64_t>(device()) << 32) | device();
  }
  fpw::CheckRun run(parsed.run, seed, fpw::MakeCaseSource(parsed.run, seed), stderr,
                    ::isatty(STDERR_FILENO) != 0);
  return run.Exec();
}
