#pragma once

// A program that an end-to-end test runs in a child process (fpu-check, a checker of its
// output, a browser), waited for with one bound on its time, so that a hang fails the
// test instead of stalling the suite.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>
#include <string>

namespace fpw::test_support {

// Far more than any run of the tests takes, even on a loaded machine under a sanitizer:
// only a hang reaches it.
inline constexpr std::chrono::milliseconds kProgramTimeout{240'000};
// For a program to start, or to say its first line.
inline constexpr std::chrono::milliseconds kProgramStartTimeout{5000};

struct ProgramOutcome {
  bool finished = false;  // it ended within the timeout; else it was killed
  int exit_code = -1;     // -1 when it did not end by itself (a signal, or killed)
  std::string out;
  std::string err;
};

// Starts `program` in `process` and waits until it runs; false when it could not start.
inline bool StartProgram(QProcess& process, const QString& program, const QStringList& arguments) {
  process.start(program, arguments);
  return process.waitForStarted(static_cast<int>(kProgramStartTimeout.count()));
}

// Waits for a started `process` to end, killing it once kProgramTimeout has passed; what
// it wrote that was not read yet, and how it ended.
inline ProgramOutcome FinishProgram(QProcess& process) {
  ProgramOutcome outcome;
  // A process that has ended already, as one a poll of waitForFinished(0) saw end, is
  // finished unless it never started.
  outcome.finished = process.state() == QProcess::NotRunning
                         ? process.error() != QProcess::FailedToStart
                         : process.waitForFinished(static_cast<int>(kProgramTimeout.count()));
  if (!outcome.finished) {
    process.kill();
    process.waitForFinished(static_cast<int>(kProgramStartTimeout.count()));
  }
  if (outcome.finished && process.exitStatus() == QProcess::NormalExit) {
    outcome.exit_code = process.exitCode();
  }
  outcome.out = process.readAllStandardOutput().toStdString();
  outcome.err = process.readAllStandardError().toStdString();
  return outcome;
}

// Runs `program` with `arguments` to its end (see FinishProgram).
inline ProgramOutcome RunProgram(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  return FinishProgram(process);
}

}  // namespace fpw::test_support
