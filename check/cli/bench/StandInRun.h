#pragma once

// One fpu-check run against a fresh fpu-standin on a pseudo-terminal, for the benchmarks.
// FPW_CHECK and FPW_STANDIN name the programs.

#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace fpw::bench {

// How a run against the stand-in went.
struct StandInRunResult {
  QString summary;         // fpu-check's standard error
  bool cut_short = false;  // it ran past its limit and was interrupted
};

// Runs `fpu-check run --port PTY --model ieee --seed 1 CHECK...` against
// `fpu-standin --pty --model ieee STANDIN...`. A run still going after `limit_ms` gets
// SIGINT, which makes fpu-check write the summary of the cases done so far (and a second
// SIGINT 10 s later, should the first not end it).
inline StandInRunResult RunAgainstStandIn(const QStringList& standin_args,
                                          const QStringList& check_args, int limit_ms) {
  StandInRunResult result;
  QProcess standin;
  standin.start(FPW_STANDIN, QStringList{"--pty", "--model", "ieee"} + standin_args);
  if (!standin.waitForReadyRead(5000)) {
    result.summary = "the stand-in did not start";
    return result;
  }
  const QString port = QString::fromUtf8(standin.readLine()).trimmed();
  QProcess check;
  check.start(FPW_CHECK,
              QStringList{"run", "--port", port, "--model", "ieee", "--seed", "1"} + check_args);
  if (!check.waitForFinished(limit_ms)) {
    result.cut_short = true;
    ::kill(static_cast<pid_t>(check.processId()), SIGINT);
    if (!check.waitForFinished(10000)) {
      ::kill(static_cast<pid_t>(check.processId()), SIGINT);
      check.waitForFinished(10000);
    }
  }
  standin.terminate();
  standin.waitForFinished(5000);
  result.summary = QString::fromUtf8(check.readAllStandardError());
  return result;
}

// The summary of a run as above, given ten minutes.
inline QString SummaryOfRun(const QStringList& standin_args, const QStringList& check_args) {
  return RunAgainstStandIn(standin_args, check_args, 600000).summary;
}

}  // namespace fpw::bench
