/*
 * Settles the seed of a run, then builds its cases, wires up the stop signals and runs it. Cases
 * are made before the run exists, so bad input ends with kExitTrouble and nothing started.
 */
#include "check/cli/RunCommand.h"

#include <random>
#include <string>

#include "check/cli/ShrinkCommand.h"
#include "check/run/CheckRun.h"
#include "check/run/ResumedReport.h"
#include "check/run/RunCases.h"

namespace fpw {

std::uint64_t RunSeed(RunOptions& options) {
  // A resumed run draws no fresh seed: its report's manifest has the one it ran with.
  if (!options.resume.empty() && !options.seed) options.seed = ResumedSeed(options.resume);
  if (options.seed) return *options.seed;
  std::random_device device;
  // Each draw gives 32 bits, so two are joined into the 64-bit seed.
  return (static_cast<std::uint64_t>(device()) << 32) | device();
}

int RunCheck(RunOptions options, std::uint64_t seed, SignalPipe& stop_signals, std::FILE* err,
             bool err_is_terminal) {
  std::string error;
  std::optional<RunCases> cases = MakeRunCases(options, seed, error);
  if (!cases) {
    std::fprintf(err, "fpu-check: %s\n", error.c_str());
    return kExitTrouble;
  }
  // A copy, because `options` is moved into the run. The callback holds it by reference, so it is
  // declared before `run` and outlives it.
  const RunOptions shrink_options = options;
  CheckRun run(std::move(options), std::move(*cases), err, err_is_terminal,
               [&shrink_options](Transport& transport, const std::string& port,
                                 const std::vector<FailureStatement>& statements) {
                 return ShrinkStatements(transport, port, statements, shrink_options);
               });
  QObject::connect(&stop_signals, &SignalPipe::Received, &run, &CheckRun::Interrupt);
  return run.Exec();
}

}  // namespace fpw
