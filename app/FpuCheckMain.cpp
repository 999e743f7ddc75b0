#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <random>
#include <unistd.h>

#include "check/cli/CheckRun.h"
#include "check/cli/CommandLine.h"
#include "check/cli/ExpectCommand.h"
#include "check/cli/MapCommand.h"
#include "check/cli/RunCases.h"
#include "check/cli/VectorsCommand.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  // A report piped into a program that stops reading fails its writes instead of
  // ending the run before its summary.
  std::signal(SIGPIPE, SIG_IGN);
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
    case fpw::ParsedCommand::Kind::kMap:
      return fpw::RunMap(parsed.map, stderr);
    case fpw::ParsedCommand::Kind::kVectors:
    case fpw::ParsedCommand::Kind::kRun:
      break;
  }
  const bool vectors = parsed.kind == fpw::ParsedCommand::Kind::kVectors;
  fpw::RunOptions options = vectors ? parsed.vectors.cases : parsed.run;
  std::uint64_t seed = 0;
  if (options.seed) {
    seed = *options.seed;
  } else {
    std::random_device device;
    seed = (static_cast<std::uint64_t>(device()) << 32) | device();
  }
  if (vectors) return fpw::RunVectors(parsed.vectors, seed, stdout, stderr);

  // A vector file is read whole before any port is opened, so that a bad line sends nothing.
  std::string error;
  std::optional<fpw::RunCases> cases = fpw::MakeRunCases(options, seed, error);
  if (!cases) {
    std::fprintf(stderr, "fpu-check: %s\n", error.c_str());
    return fpw::kExitTrouble;
  }
  options.cases = cases->count;
  const bool expected_from_file = options.expected_from_file;
  fpw::CheckRun run(std::move(options), seed, std::move(cases->source), stderr,
                    ::isatty(STDERR_FILENO) != 0);
  if (expected_from_file) run.UseGivenExpected(std::move(cases->file_expected));
  return run.Exec();
}
