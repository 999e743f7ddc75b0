// Throughput of fpu-check against fpu-standin on a pseudo-terminal: unpaced in
// lock-step and pipelined, and paced by the stand-in to 115200 baud with its echo off
// and on, where the rate is set beside the line's ceiling. Each figure is the rate of
// one whole run as its summary gives it.
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>

namespace {

struct Scenario {
  const char* name;
  QStringList standin;
  QStringList check;
};

// Runs fpu-check on a fresh stand-in and gives its summary's rate line.
QString RateLine(const Scenario& scenario) {
  QProcess standin;
  standin.start(FPW_STANDIN, QStringList{"--pty", "--model", "ieee"} + scenario.standin);
  if (!standin.waitForReadyRead(5000)) return "the stand-in did not start";
  const QString port = QString::fromUtf8(standin.readLine()).trimmed();
  QProcess check;
  check.start(FPW_CHECK, QStringList{"run", "--port", port, "--model", "ieee", "--seed", "1"} +
                             scenario.check);
  check.waitForFinished(600000);
  standin.terminate();
  standin.waitForFinished(5000);
  const QString summary = QString::fromUtf8(check.readAllStandardError());
  const auto match = QRegularExpression("rate [^\\n]*").match(summary);
  return match.hasMatch() ? match.captured(0) : "no rate in: " + summary;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const Scenario scenarios[] = {
      {"unpaced, lock-step", {}, {"--cases", "200000"}},
      {"unpaced, --in-flight 64", {}, {"--cases", "2000000", "--in-flight", "64"}},
      {"115200 baud, echo off, lock-step", {"--baud", "115200"}, {"--cases", "5000"}},
      {"115200 baud, echo on, lock-step", {"--baud", "115200", "--echo"}, {"--cases", "3000"}},
      {"115200 baud, echo off, --in-flight 8", {"--baud", "115200"},
       {"--cases", "5000", "--in-flight", "8"}},
      {"115200 baud, echo on, --in-flight 8", {"--baud", "115200", "--echo"},
       {"--cases", "3000", "--in-flight", "8"}},
  };
  for (const auto& scenario : scenarios) {
    std::printf("%-38s %s\n", scenario.name, RateLine(scenario).toUtf8().constData());
    std::fflush(stdout);
  }
  return 0;
}
