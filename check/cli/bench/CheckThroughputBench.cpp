// Throughput of fpu-check against fpu-standin on pseudo-terminals, each figure the rate
// of one whole run as its summary gives it:
//   - lock-step beside a bare C loop (write a case, block in read for its answer) on the
//     same kind of pseudo-terminal and stand-in, goal 0.95x: the loop is the most that any
//     client that waits for each answer gets from the line and the stand-in, whose round
//     trip is the limit; and beside the same loop in Python, for scale; the three take
//     turns;
//   - pipelined at --in-flight 64 on one port and on four, goal 3x, and four one-port
//     runs at once, as separate programs: what the machine gives four ports that share
//     nothing, which four ports reach to 0.95x; the three take turns;
//   - the stand-in paced to 115200 baud with its echo off and on, lock-step and 8 in
//     flight, each beside the line's ceiling (baud / 10 / the bytes a case takes in the
//     busier direction), which a paced run never passes;
//   - pipelined over TCP, through the stand-in as a program (exec:), and in the stand-in's
//     command words with flags.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

// A run's rate and the bytes a case took each way, from its summary.
struct Rate {
  double cases_per_second = 0;
  double sent_per_case = 0;
  double received_per_case = 0;
  QString error;
};

class StandIn {
 public:
  explicit StandIn(const QStringList& arguments) {
    process_.start(FPW_STANDIN, QStringList{"--pty", "--model", "ieee"} + arguments);
    if (process_.waitForReadyRead(5000)) path_ = QString::fromUtf8(process_.readLine()).trimmed();
  }
  ~StandIn() {
    process_.terminate();
    process_.waitForFinished(5000);
  }
  const QString& path() const { return path_; }

 private:
  QProcess process_;
  QString path_;
};

// fpu-check on `ports` fresh stand-ins, started at once; Finish waits for its end.
class RunningCheck {
 public:
  RunningCheck(const QStringList& standin, const QStringList& check, int ports) {
    QStringList arguments = {"run", "--model", "ieee", "--seed", "1"};
    for (int i = 0; i < ports; ++i) {
      units_.push_back(std::make_unique<StandIn>(standin));
      arguments << "--port" << units_.back()->path();
    }
    process_.start(FPW_CHECK, arguments + check);
  }

  Rate Finish() {
    process_.waitForFinished(600'000);
    const QString summary = QString::fromUtf8(process_.readAllStandardError());
    const auto match =
        QRegularExpression("rate (\\d+) cases/s; ([\\d.]+) bytes a case sent, ([\\d.]+) received")
            .match(summary);
    Rate rate;
    if (!match.hasMatch()) {
      rate.error = "no rate in: " + summary;
      return rate;
    }
    rate.cases_per_second = match.captured(1).toDouble();
    rate.sent_per_case = match.captured(2).toDouble();
    rate.received_per_case = match.captured(3).toDouble();
    return rate;
  }

 private:
  std::vector<std::unique_ptr<StandIn>> units_;
  QProcess process_;
};

Rate CheckRate(const QStringList& standin, const QStringList& check, int ports = 1) {
  return RunningCheck(standin, check, ports).Finish();
}

// The total rate of `runs` one-port runs of fpu-check at once, each on its own stand-in.
double SeparateRunsRate(int runs, const QStringList& check) {
  std::vector<std::unique_ptr<RunningCheck>> running;
  for (int i = 0; i < runs; ++i)
    running.push_back(std::make_unique<RunningCheck>(QStringList{}, check, 1));
  double total = 0;
  for (const auto& run : running) total += run->Finish().cases_per_second;
  return total;
}

// The smallest loop that runs cases in lock-step: write one case, read until its line
// end, as fast as Python's os module allows.
constexpr char kPythonLoop[] = R"(
import os, random, sys, time, tty
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
tty.setraw(fd)
rng = random.Random(1)
n = int(sys.argv[2])
cases = [("%08X%s%08X\r" % (rng.getrandbits(32), "+-*/"[rng.getrandbits(2)],
                            rng.getrandbits(32))).encode() for _ in range(n)]
start = time.perf_counter()
rest = b""
for case in cases:
    os.write(fd, case)
    while b"\n" not in rest:
        rest += os.read(fd, 4096)
    rest = rest[rest.index(b"\n") + 1:]
print(n / (time.perf_counter() - start))
)";

double PythonRate(int cases) {
  StandIn unit({});
  QProcess python;
  python.start("python3", {"-c", kPythonLoop, unit.path(), QString::number(cases)});
  python.waitForFinished(600'000);
  return QString::fromUtf8(python.readAllStandardOutput()).trimmed().toDouble();
}

// The bare loop: write a case, read until its line end, blocking in each call.
double NativeLoopRate(int cases) {
  StandIn unit({});
  const int fd = ::open(unit.path().toUtf8().constData(), O_RDWR | O_NOCTTY);
  if (fd < 0) return 0;
  termios settings{};
  ::tcgetattr(fd, &settings);
  ::cfmakeraw(&settings);
  ::tcsetattr(fd, TCSANOW, &settings);
  std::mt19937 random(1);
  std::vector<std::string> lines;
  for (int i = 0; i < cases; ++i) {
    char line[32];
    const auto a = static_cast<unsigned>(random());
    const char op = "+-*/"[random() % 4];
    const auto b = static_cast<unsigned>(random());
    std::snprintf(line, sizeof line, "%08X%c%08X\r", a, op, b);
    lines.emplace_back(line);
  }
  const auto start = std::chrono::steady_clock::now();
  char answer[4096];
  for (const std::string& line : lines) {
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
    // One answer a case: its line end is the last byte read.
    ssize_t got = 0;
    do {
      got = ::read(fd, answer, sizeof answer);
    } while (got > 0 && answer[got - 1] != '\n');
  }
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  ::close(fd);
  return cases / seconds.count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

enum class Link { kPty, kTcp, kExec };

const QStringList kWords = {"--send",    "{op} {a} {b} {rm}",
                            "--op-name", "+=ADD",
                            "--op-name", "-=SUB",
                            "--op-name", "*=MUL",
                            "--op-name", "/=DIV",
                            "--rm-name", "near_even=RNE",
                            "--answer",  "^= (?<z>[0-9A-F]{8}) (?<flags>[0-9A-F]{2})$"};

// Runs fpu-check on a fresh stand-in over `link` and gives its summary's rate line.
QString RateLine(Link link, const QStringList& standin_options, const QStringList& check_options) {
  const QStringList standin_arguments = QStringList{"--model", "ieee"} + standin_options;
  QProcess standin;
  QString port;
  if (link == Link::kExec) {
    port = "exec:" + QString(FPW_STANDIN) + " --stdio " + standin_arguments.join(' ');
  } else {
    const QStringList serve = link == Link::kTcp ? QStringList{"--tcp", "0"} : QStringList{"--pty"};
    standin.start(FPW_STANDIN, serve + standin_arguments);
    if (!standin.waitForReadyRead(5000)) return "the stand-in did not start";
    port = QString::fromUtf8(standin.readLine()).trimmed();
    if (link == Link::kTcp) port = "tcp:127.0.0.1:" + port;
  }
  QProcess check;
  check.start(FPW_CHECK,
              QStringList{"run", "--port", port, "--model", "ieee", "--seed", "1"} + check_options);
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

  // Step 1: lock-step against the bare loop and the Python loop, taking turns, the median
  // of five each, and of the ratio to the bare loop within each round.
  constexpr int kLockStepCases = 100'000;
  std::vector<double> check_rates;
  std::vector<double> python_rates;
  std::vector<double> native_rates;
  std::vector<double> lock_step_ratios;
  for (int round = 0; round < 5; ++round) {
    check_rates.push_back(
        CheckRate({}, {"--cases", QString::number(kLockStepCases)}).cases_per_second);
    native_rates.push_back(NativeLoopRate(kLockStepCases));
    python_rates.push_back(PythonRate(kLockStepCases));
    if (native_rates.back() > 0)
      lock_step_ratios.push_back(check_rates.back() / native_rates.back());
  }
  const double check = Median(check_rates);
  const double python = Median(python_rates);
  const double native = Median(native_rates);
  std::sort(lock_step_ratios.begin(), lock_step_ratios.end());
  std::printf(
      "lock-step: fpu-check %.0f cases/s, the bare C loop %.0f cases/s, %.2fx (goal 0.95x);\n"
      "  within each round %.2fx to %.2fx, median %.2fx; the Python loop %.0f cases/s, "
      "fpu-check %.2fx it\n",
      check, native, check / native, lock_step_ratios.empty() ? 0.0 : lock_step_ratios.front(),
      lock_step_ratios.empty() ? 0.0 : lock_step_ratios.back(),
      lock_step_ratios.empty() ? 0.0 : Median(lock_step_ratios), python, check / python);
  std::fflush(stdout);

  // Step 2: one port against four at --in-flight 64, and against four separate runs, taking
  // turns, the median of five each. A shared machine's speed drifts from round to round,
  // so the ratio within each round is given too, its median and range.
  const QStringList pipelined_port = {"--cases", "1000000", "--in-flight", "64"};
  std::vector<double> one_rates;
  std::vector<double> four_rates;
  std::vector<double> separate_rates;
  std::vector<double> round_ratios;
  for (int round = 0; round < 5; ++round) {
    one_rates.push_back(CheckRate({}, pipelined_port, 1).cases_per_second);
    four_rates.push_back(
        CheckRate({}, {"--cases", "4000000", "--in-flight", "64"}, 4).cases_per_second);
    separate_rates.push_back(SeparateRunsRate(4, pipelined_port));
    if (one_rates.back() > 0) round_ratios.push_back(four_rates.back() / one_rates.back());
  }
  const double one = Median(one_rates);
  const double four = Median(four_rates);
  const double separate = Median(separate_rates);
  std::sort(round_ratios.begin(), round_ratios.end());
  std::printf(
      "--in-flight 64: 1 port %.0f cases/s, 4 ports %.0f cases/s, %.2fx (goal 3x);\n"
      "  within each round %.2fx to %.2fx, median %.2fx;\n"
      "  4 separate one-port runs at once %.0f cases/s in total, %.2fx one port;\n"
      "  4 ports %.2fx the 4 separate runs (goal 0.95x)\n",
      one, four, four / one, round_ratios.empty() ? 0.0 : round_ratios.front(),
      round_ratios.empty() ? 0.0 : round_ratios.back(),
      round_ratios.empty() ? 0.0 : Median(round_ratios), separate, separate / one, four / separate);
  std::fflush(stdout);

  // Step 3: the paced stand-in beside the line's ceiling.
  struct Paced {
    const char* name;
    QStringList standin;
    QStringList check;
  };
  const Paced paced[] = {
      {"echo off, lock-step", {"--baud", "115200"}, {"--cases", "5000"}},
      {"echo off, --in-flight 8", {"--baud", "115200"}, {"--cases", "5000", "--in-flight", "8"}},
      {"echo on, lock-step", {"--baud", "115200", "--echo"}, {"--cases", "3000"}},
      {"echo on, --in-flight 8",
       {"--baud", "115200", "--echo"},
       {"--cases", "3000", "--in-flight", "8"}},
  };
  for (const Paced& scenario : paced) {
    const Rate rate = CheckRate(scenario.standin, scenario.check);
    if (!rate.error.isEmpty()) {
      std::printf("115200 baud, %s: %s\n", scenario.name, rate.error.toUtf8().constData());
      continue;
    }
    const double ceiling = 115200 / 10.0 / std::max(rate.sent_per_case, rate.received_per_case);
    std::printf("115200 baud, %-24s %5.0f cases/s, ceiling %4.0f cases/s, %5.1f%% of it\n",
                (std::string(scenario.name) + ":").c_str(), rate.cases_per_second, ceiling,
                100 * rate.cases_per_second / ceiling);
    std::fflush(stdout);
  }

  // Step 4: pipelined over the other links.
  const QStringList pipelined = {"--cases", "2000000", "--in-flight", "64"};
  struct OtherLink {
    const char* name;
    Link link;
    QStringList standin;
    QStringList check;
  };
  const OtherLink others[] = {
      {"tcp:, --in-flight 64", Link::kTcp, {}, pipelined},
      {"exec:, --in-flight 64", Link::kExec, {}, pipelined},
      {"command words, --in-flight 64", Link::kPty, {"--dialect", "words"}, pipelined + kWords},
  };
  for (const OtherLink& other : others) {
    std::printf("%-40s %s\n", (std::string(other.name) + ":").c_str(),
                RateLine(other.link, other.standin, other.check).toUtf8().constData());
    std::fflush(stdout);
  }
  return 0;
}
