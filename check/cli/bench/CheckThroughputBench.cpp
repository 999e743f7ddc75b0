// Throughput of fpu-check against fpu-standin: on a pseudo-terminal unpaced in lock-step
// and pipelined, and paced by the stand-in to 115200 baud with its echo off and on, where
// the rate is set beside the line's ceiling; then pipelined over TCP, through the
// stand-in as a program (exec:), and in the stand-in's command words with flags. Each
// figure is the rate of one whole run as its summary gives it.
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>


namespace {

enum class Link { kPty, kTcp, kExec };

struct Scenario {
  const char* name;
  QStringList standin;
  QStringList check;
  Link link = Link::kPty;
};

const QStringList kWords = {"--send",    "{op} {a} {b} {rm}",
                            "--op-name", "+=ADD",
                            "--op-name", "-=SUB",
                            "--op-name", "*=MUL",
                            "--op-name", "/=DIV",
                            "--rm-name", "near_even=RNE",
                            "--answer",  "^= (?<z>[0-9A-F]{8}) (?<flags>[0-9A-F]{2})$"};

// Runs fpu-check on a fresh stand-in and gives its summary's rate line.
QString RateLine(const Scenario& scenario) {
  const QStringList standin_arguments = QStringList{"--model", "ieee"} + scenario.standin;
  QProcess standin;
  QString port;
  if (scenario.link == Link::kExec) {
    port = "exec:" + QString(FPW_STANDIN) + " --stdio " + standin_arguments.join(' ');
  } else {
    const QStringList link =
        scenario.link == Link::kTcp ? QStringList{"--tcp", "0"} : QStringList{"--pty"};
    standin.start(FPW_STANDIN, link + standin_arguments);
    if (!standin.waitForReadyRead(5000)) return "the stand-in did not start";
    port = QString::fromUtf8(standin.readLine()).trimmed();
    if (scenario.link == Link::kTcp) port = "tcp:127.0.0.1:" + port;
  }
  QProcess check;
  check.start(FPW_CHECK, QStringList{"run", "--port", port, "--model", "ieee", "--seed", "1"} +
                             scenario.check);
  check.waitForFinished(600000);
  if (standin.state() != QProcess::NotRunning) {
    standin.terminate();
    standin.waitForFinished(5000);
  }
  const QString summary = QString::fromUtf8(check.readAllStandardError());
  const auto match = QRegularExpression("rate [^\\n]*").match(summary);
  return match.hasMatch() ? match.captured(0) : "no rate in: " + summary;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList pipelined = {"--cases", "2000000", "--in-flight", "64"};
  const Scenario scenarios[] = {
      {"unpaced, lock-step", {}, {"--cases", "200000"}},
      {"unpaced, --in-flight 64", {}, pipelined},
      {"115200 baud, echo off, lock-step", {"--baud", "115200"}, {"--cases", "5000"}},
      {"115200 baud, echo on, lock-step", {"--baud", "115200", "--echo"}, {"--cases", "3000"}},
      {"115200 baud, echo off, --in-flight 8",
       {"--baud", "115200"},
       {"--cases", "5000", "--in-flight", "8"}},
      {"115200 baud, echo on, --in-flight 8",
       {"--baud", "115200", "--echo"},
       {"--cases", "3000", "--in-flight", "8"}},
      {"tcp:, --in-flight 64", {}, pipelined, Link::kTcp},
      {"exec:, --in-flight 64", {}, pipelined, Link::kExec},
      {"command words, --in-flight 64", {"--dialect", "words"}, pipelined + kWords},
  };
  for (const auto& scenario : scenarios) {
    std::printf("%-38s %s\n", scenario.name, RateLine(scenario).toUtf8().constData());
    std::fflush(stdout);
  }
  return 0;
}
