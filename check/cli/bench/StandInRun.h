#pragma once

// One fpu-check run against a fresh fpu-standin on a pseudo-terminal, for the benchmarks.
// FPW_CHECK and FPW_STANDIN name the programs.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace fpw::bench {

// Runs `fpu-check run --port PTY --model ieee --seed 1 CHECK...` against
// `fpu-standin --pty --model ieee STANDIN...` and gives the run's summary.
inline QString SummaryOfRun(const QStringList& standin_args, const QStringList& check_args) {
  QProcess standin;
  standin.start(FPW_STANDIN, QStringList{"--pty", "--model", "ieee"} + standin_args);
  if (!standin.waitForReadyRead(5000)) return "the stand-in did not start";
  const QString port = QString::fromUtf8(standin.readLine()).trimmed();
  QProcess check;
  check.start(FPW_CHECK,
              QStringList{"run", "--port", port, "--model", "ieee", "--seed", "1"} + check_args);
  check.waitForFinished(600000);
  standin.terminate();
  standin.waitForFinished(5000);
  return QString::fromUtf8(check.readAllStandardError());
}

}  // namespace fpw::bench
