#include <unistd.h>

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <new>

#include "check/cli/CommandLine.h"
#include "check/cli/ExpectCommand.h"
#include "check/cli/ExplainCommand.h"
#include "check/cli/MapCommand.h"
#include "check/cli/MergeCommand.h"
#include "check/cli/RunCommand.h"
#include "check/cli/ShrinkCommand.h"
#include "check/cli/VectorsCommand.h"
#include "check/link/SignalPipe.h"
#include "check/run/ExitStatus.h"

namespace {

int RunCommand(const fpw::ParsedCommand& parsed, fpw::SignalPipe& stop_signals) {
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
    case fpw::ParsedCommand::Kind::kMerge:
      return fpw::RunMerge(parsed.merge, stderr);
    case fpw::ParsedCommand::Kind::kExplain:
      return fpw::RunExplain(parsed.explain, stdout, stderr);
    case fpw::ParsedCommand::Kind::kShrink:
      return fpw::RunShrink(parsed.shrink, stdout, stderr);
    case fpw::ParsedCommand::Kind::kVectors:
    case fpw::ParsedCommand::Kind::kRun:
      break;
  }
  const bool vectors = parsed.kind == fpw::ParsedCommand::Kind::kVectors;
  fpw::RunOptions options = vectors ? parsed.vectors.cases : parsed.run;
  const std::uint64_t seed = fpw::RunSeed(options);
  if (vectors) return fpw::RunVectors(parsed.vectors, seed, stdout, stderr);
  return fpw::RunCheck(std::move(options), seed, stop_signals, stderr,
                       ::isatty(STDERR_FILENO) != 0);
}

}  // namespace

int main(int argc, char* argv[]) {
  // The stop signals wait, blocked, until their handler is installed below: one that
  // comes while Qt starts is handled as one that comes later.
  sigset_t stop_set;
  sigemptyset(&stop_set);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stop_set, signal_number);
  sigprocmask(SIG_BLOCK, &stop_set, nullptr);
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationVersion(FPW_VERSION);
  // A report piped into a program that stops reading fails its writes instead of
  // ending the run before its summary.
  std::signal(SIGPIPE, SIG_IGN);
  // From here on SIGINT, SIGTERM and SIGHUP stop every command in order rather than by
  // their default action, which would end it mid-write.
  fpw::SignalPipe stop_signals;
  stop_signals.Install();
  sigprocmask(SIG_UNBLOCK, &stop_set, nullptr);
  try {
    return RunCommand(fpw::ParseCommandLine(app.arguments(), FPW_VERSION), stop_signals);
  } catch (const std::bad_alloc&) {
    // Every command keeps its memory flat; this is a machine already out of it.
    std::fputs("fpu-check: out of memory\n", stderr);
    return fpw::kExitTrouble;
  }
}
