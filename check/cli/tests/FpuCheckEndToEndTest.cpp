// fpu-check against fpu-standin on a real pseudo-terminal, with every fault the
// stand-in can inject, in lock-step and pipelined.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "check/cli/CheckOptionTable.h"
#include "check/report/ReportReader.h"
#include "core/model/HexWord.h"
#include "testing/ProgramRun.h"
#include "testing/StandInProcess.h"

namespace {

namespace test_support = fpw::test_support;

using fpw::test_support::StandInPty;

struct Row {
  std::uint64_t number = 0;
  std::string port, a, op, b, expected, got, verdict, ulps, answer;
};

// The rows of a report, as text, failing the test when the report cannot be read whole.
std::vector<Row> ReadReport(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  const fpw::ReportReadResult read = fpw::ReadReport(file.readAll().toStdString());
  EXPECT_FALSE(read.error) << read.error->line << ": " << read.error->message;
  const auto hex = [](std::optional<std::uint32_t> word) {
    return word ? fpw::FormatHexWord(*word) : std::string();
  };
  std::vector<Row> rows;
  for (const fpw::CaseResult& result : read.results) {
    rows.push_back({result.number, result.port, hex(result.test_case.operands[0]),
                    std::string(fpw::OperationLabel(result.test_case.operation)),
                    hex(result.test_case.operands[1]), hex(result.expected), hex(result.got),
                    std::string(fpw::VerdictName(result.verdict)),
                    result.ulps ? std::to_string(*result.ulps) : std::string(), result.answer});
  }
  return rows;
}

struct CheckOutcome {
  int exit_code = -1;
  std::string err;
  std::vector<Row> rows;
};

class FpuCheck {
 public:
  FpuCheck() { EXPECT_TRUE(dir_.isValid()); }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  void Start(const QStringList& arguments) {
    ASSERT_TRUE(test_support::StartProgram(
        process_, FPW_CHECK, QStringList{"run", "--report", Path("report.csv")} + arguments));
  }
  void Signal(int signal_number) {
    ::kill(static_cast<pid_t>(process_.processId()), signal_number);
  }
  // Waits until standard error holds `text`.
  void WaitForErr(const std::string& text) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
      err_ += process_.readAllStandardError().toStdString();
      if (err_.find(text) != std::string::npos) return;
      process_.waitForReadyRead(20);
    }
    ADD_FAILURE() << "standard error never said '" << text << "': " << err_;
  }
  // Waits until the report holds at least `count` rows.
  void WaitForRows(std::size_t count) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
      QFile file(Path("report.csv"));
      if (file.open(QIODevice::ReadOnly) &&
          static_cast<std::size_t>(file.readAll().count('\n')) >= count + 1) {
        return;
      }
      QThread::msleep(20);
    }
    ADD_FAILURE() << "the report did not reach " << count << " rows";
  }
  CheckOutcome Finish() {
    CheckOutcome outcome;
    const test_support::ProgramOutcome run = test_support::FinishProgram(process_);
    EXPECT_TRUE(run.finished);
    outcome.exit_code = run.exit_code;
    outcome.err = err_ + run.err;
    outcome.rows = ReadReport(Path("report.csv"));
    return outcome;
  }
  CheckOutcome Run(const QStringList& arguments) {
    Start(arguments);
    return Finish();
  }

 private:
  QTemporaryDir dir_;
  QProcess process_;
  std::string err_;  // what WaitForErr read
};

std::string ReadText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Each case from 1 to `cases` has exactly one row.
void ExpectEveryCaseOnce(const std::vector<Row>& rows, std::uint64_t cases) {
  std::set<std::uint64_t> numbers;
  for (const auto& row : rows) {
    EXPECT_TRUE(numbers.insert(row.number).second) << "case " << row.number << " twice";
  }
  EXPECT_EQ(numbers.size(), cases);
  if (!numbers.empty()) {
    EXPECT_EQ(*numbers.begin(), 1u);
    EXPECT_EQ(*numbers.rbegin(), cases);
  }
}

bool IsNan(const std::string& hex) {
  const auto pattern = std::stoul(hex, nullptr, 16);
  return (pattern & 0x7F800000u) == 0x7F800000u && (pattern & 0x7FFFFFu) != 0;
}

// A row holds an answer the unit sent for that very case: the stand-in's right answer
// is the model's, and its wrong one differs from it in the last bit alone (an infinity
// for a NaN, which any NaN would match).
void ExpectOwnAnswer(const Row& row) {
  if (row.got.empty()) return;
  const auto got = std::stoul(row.got, nullptr, 16);
  if (row.verdict == "pass") {
    EXPECT_TRUE(row.got == row.expected || (IsNan(row.expected) && IsNan(row.got))) << row.got;
  } else if (IsNan(row.expected)) {
    EXPECT_EQ(got & 0x7FFFFFFFu, 0x7F800000u) << row.got;
  } else {
    EXPECT_EQ(got ^ std::stoul(row.expected, nullptr, 16), 1u) << row.got;
  }
}

struct FaultCase {
  const char* name;
  std::vector<std::string> standin;
  const char* in_flight;
  // Every case whose number is a multiple of 7 has this verdict, every other case
  // passes; nothing when reruns shift the stand-in's count onto other cases.
  const char* seventh_verdict;
  int exit_code;  // checked only with a seventh_verdict
};

// Names a case in test listings by its name rather than by its bytes.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class FaultTest : public testing::TestWithParam<FaultCase> {};

constexpr int kCases = 141;

TEST_P(FaultTest, EveryVerdictOnItsCase) {
  const FaultCase& c = GetParam();
  std::vector<std::string> arguments = c.standin;
  arguments.insert(arguments.end(), {"--model", "ieee"});
  StandInPty standin(arguments);
  ASSERT_FALSE(standin.path().empty());
  // Every drop and garbled line costs a timeout or two, so those runs take a short one;
  // the others a long one, which a loaded machine never mistakes for a drop.
  const auto given = [&](const char* option) {
    return std::find(c.standin.begin(), c.standin.end(), option) != c.standin.end();
  };
  const bool waits = given("--drop-every") || given("--garble-every");
  FpuCheck check;
  const CheckOutcome outcome =
      check.Run({"--port", QString::fromStdString(standin.path()), "--model", "ieee", "--cases",
                 QString::number(kCases), "--in-flight", c.in_flight, "--timeout",
                 waits ? "250" : "5000", "--line-end", "lf", "--seed", "7"});
  // Where reruns shift the faults, a case may meet one on every try and end no-answer.
  if (c.seventh_verdict != nullptr) {
    EXPECT_EQ(outcome.exit_code, c.exit_code) << outcome.err;
  }
  ExpectEveryCaseOnce(outcome.rows, kCases);
  for (const auto& row : outcome.rows) {
    SCOPED_TRACE("case " + std::to_string(row.number) + " " + row.a + row.op + row.b);
    EXPECT_NE(row.verdict, "unchecked");
    ExpectOwnAnswer(row);
    if (c.seventh_verdict == nullptr) {
      if (!given("--wrong-every")) {
        EXPECT_NE(row.verdict, "fail");
      }
      continue;
    }
    if (row.number % 7 == 0) {
      EXPECT_EQ(row.verdict, c.seventh_verdict);
    } else {
      EXPECT_EQ(row.verdict, "pass") << row.answer;
    }
  }
  if (c.seventh_verdict == nullptr) {
    EXPECT_NE(outcome.err.find("cases run again"), std::string::npos) << outcome.err;
  }
}

// A drop or a garbled line is doubtful, so the case is sent again; the stand-in's fault
// then strikes its next received case instead, and every case ends with a clean answer.
INSTANTIATE_TEST_SUITE_P(
    StandIn, FaultTest,
    testing::Values(
        FaultCase{"LockStepClean", {}, "1", "pass", 0},
        FaultCase{"LockStepEchoCrLineEnds", {"--echo", "--line-end", "cr"}, "1", "pass", 0},
        FaultCase{"LockStepWrong", {"--wrong-every", "7"}, "1", "fail", 1},
        FaultCase{"LockStepDrop", {"--drop-every", "7"}, "1", nullptr, 1},
        FaultCase{"LockStepGarble", {"--garble-every", "7"}, "1", nullptr, 1},
        FaultCase{"PipelinedClean", {}, "16", "pass", 0},
        FaultCase{"PipelinedEchoLfLineEnds", {"--echo", "--line-end", "lf"}, "16", "pass", 0},
        FaultCase{"PipelinedWrong", {"--wrong-every", "7"}, "16", "fail", 1},
        FaultCase{"PipelinedDrop", {"--drop-every", "7"}, "16", nullptr, 1},
        FaultCase{"PipelinedGarble", {"--garble-every", "7", "--echo"}, "16", nullptr, 1},
        FaultCase{"PipelinedEveryFault",
                  {"--wrong-every", "11", "--drop-every", "13", "--garble-every", "17"},
                  "8",
                  nullptr,
                  1}),
    [](const testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

// A correct unit that is slow, stalls, repeats itself, chatters or restarts is never
// blamed: each case ends pass, or no-answer when it never got one clean line, and no row
// holds another case's answer.
struct Behaviour {
  const char* name;
  std::vector<std::string> standin;
  int cases;
  bool may_stay_silent;  // some cases may end no-answer
  // A repeated answer standing where a lost one was reads as that case's wrong answer, one
  // that no count or content can tell from the unit's own: such a row may fail or show it
  // beside the case's own right answer, as unstable.
  bool may_show_repeats = false;
};

void PrintTo(const Behaviour& b, std::ostream* out) { *out << b.name; }

// Each behaviour of a unit that answers each line as it reads it, and of one that serves
// one line at a time while the rest wait in its input.
class BehaviourTest
    : public testing::TestWithParam<std::tuple<Behaviour, const char*, const char*>> {};

TEST_P(BehaviourTest, CorrectUnitIsNeverBlamed) {
  const auto& [behaviour, in_flight, service] = GetParam();
  std::vector<std::string> arguments = behaviour.standin;
  arguments.insert(arguments.end(), {"--model", "ieee", "--serve", service});
  StandInPty standin(arguments);
  ASSERT_FALSE(standin.path().empty());
  FpuCheck check;
  const CheckOutcome outcome =
      check.Run({"--port", QString::fromStdString(standin.path()), "--model", "ieee", "--cases",
                 QString::number(behaviour.cases), "--in-flight", in_flight, "--timeout", "300",
                 "--line-end", "lf", "--seed", "9"});
  ExpectEveryCaseOnce(outcome.rows, static_cast<std::uint64_t>(behaviour.cases));
  bool silent = false;
  bool shown = false;
  for (const auto& row : outcome.rows) {
    SCOPED_TRACE("case " + std::to_string(row.number) + " " + row.a + row.op + row.b);
    if (behaviour.may_show_repeats && (row.verdict == "unstable" || row.verdict == "fail")) {
      shown = true;
      continue;
    }
    ExpectOwnAnswer(row);
    silent |= row.verdict == "no-answer";
    if (row.verdict != "no-answer" || !behaviour.may_stay_silent) {
      EXPECT_EQ(row.verdict, "pass") << row.answer;
    }
  }
  EXPECT_EQ(outcome.exit_code, silent || shown ? 1 : 0) << outcome.err;
}

INSTANTIATE_TEST_SUITE_P(
    StandIn, BehaviourTest,
    testing::Combine(
        testing::Values(
            Behaviour{"SlowerThanTheTimeout", {"--delay-ms", "700"}, 3, false},
            Behaviour{"EveryFifthSlow", {"--delay-every", "5", "--delay-ms", "700"}, 12, false},
            // Answers that come after a first stall are awaited only once its length is
            // known: a case doubted on every try through it may end no-answer.
            Behaviour{"Stall", {"--stall-after", "10", "--stall-ms", "2500"}, 40, true},
            Behaviour{"AnswersTwice", {"--duplicate-every", "1"}, 12, true},
            Behaviour{"EverySeventhTwice", {"--duplicate-every", "7"}, 40, false},
            Behaviour{"UnaskedLines", {"--note-every", "9"}, 60, false},
            Behaviour{"RestartBanner", {"--banner-after", "15"}, 40, false},
            // A unit that drops answers may drop one case on every try.
            Behaviour{"DropAndDuplicateInOneWindow",
                      {"--drop-every", "9", "--duplicate-every", "11"},
                      50,
                      true,
                      true}),
        testing::Values("1", "8", "64"), testing::Values("pipelined", "one-at-a-time")),
    [](const auto& param) {
      std::string service = std::get<2>(param.param);
      service.erase(std::remove(service.begin(), service.end(), '-'), service.end());
      return std::string(std::get<0>(param.param).name) + "InFlight" + std::get<1>(param.param) +
             "_" + service;
    });

// A unit that logs a status line every 20 ms while it answers runs through; one that only
// repeats a hex word and never answers cannot be told from one that does, and the run
// gives up with the reason, in a bounded time.
TEST(FpuCheckRun, ChatterRunsAndANeverQuietLineEndsTheRun) {
  StandInPty standin({"--chatter-ms", "20"});
  ASSERT_FALSE(standin.path().empty());
  FpuCheck check;
  const CheckOutcome chatter = check.Run(
      {"--port", QString::fromStdString(standin.path()), "--cases", "2000", "--in-flight", "64"});
  EXPECT_EQ(chatter.exit_code, 0) << chatter.err;
  EXPECT_EQ(chatter.rows.size(), 2000u);
  const CheckOutcome heartbeat =
      check.Run({"--port", "exec:sh -c 'while :; do echo 3F800000; sleep 0.05; done'", "--cases",
                 "1000", "--timeout", "300"});
  EXPECT_EQ(heartbeat.exit_code, 2) << heartbeat.err;
  EXPECT_NE(heartbeat.err.find("the line was never quiet"), std::string::npos) << heartbeat.err;
}

// A unit whose every answer is wrong runs without a single rerun.
TEST(FpuCheckRun, EveryAnswerWrongRunsStraightThrough) {
  StandInPty standin({"--wrong-every", "1", "--model", "ieee"});
  ASSERT_FALSE(standin.path().empty());
  FpuCheck check;
  const CheckOutcome outcome =
      check.Run({"--port", QString::fromStdString(standin.path()), "--model", "ieee", "--cases",
                 "500", "--in-flight", "16", "--timeout", "5000", "--seed", "4"});
  EXPECT_EQ(outcome.exit_code, 1) << outcome.err;
  ExpectEveryCaseOnce(outcome.rows, 500);
  for (const auto& row : outcome.rows) {
    EXPECT_EQ(row.verdict, "fail");
    ExpectOwnAnswer(row);
  }
  EXPECT_EQ(outcome.err.find("out of step"), std::string::npos) << outcome.err;
}

std::string SignalName(int signal_number) {
  switch (signal_number) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "SIGHUP";
  }
}

// Each stop signal waits for the answers in flight, then writes every report: the
// rows, the summary, a JUnit report in error and the map.
TEST(FpuCheckRun, InterruptWritesEveryAnsweredCaseAndTheSummary) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    const std::string name = SignalName(signal_number);
    SCOPED_TRACE(name);
    StandInPty standin({"--baud", "9600"});
    ASSERT_FALSE(standin.path().empty());
    FpuCheck check;
    check.Start({"--port", QString::fromStdString(standin.path()), "--cases", "100000",
                 "--in-flight", "8", "--seed", "3", "--junit", check.Path("junit.xml"), "--html",
                 check.Path("map.html")});
    check.WaitForRows(30);
    check.Signal(signal_number);
    const CheckOutcome outcome = check.Finish();
    EXPECT_EQ(outcome.exit_code, 130) << outcome.err;
    // The cases in flight were awaited, so the rows run from 1 without a gap.
    ASSERT_GE(outcome.rows.size(), 30u);
    ExpectEveryCaseOnce(outcome.rows, outcome.rows.size());
    EXPECT_NE(outcome.err.find("interrupted by " + name), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find(std::to_string(outcome.rows.size()) + " cases on 1 port"),
              std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("seed=3 "), std::string::npos) << outcome.err;
    EXPECT_NE(ReadText(check.Path("junit.xml")).find("<error message=\"interrupted by " + name),
              std::string::npos);
    EXPECT_NE(ReadText(check.Path("map.html")).find("</html>"), std::string::npos);
  }
}

// A unit that has stopped answering holds the orderly stop for the settle time (here
// longer than the test waits); a second signal ends the run at once, with what it has.
TEST(FpuCheckRun, SecondSignalStopsAtOnce) {
  // LF line ends: an answer ending in CR would wait for the byte after it. The twentieth
  // case of seed 1 has a distinctive result that no other case in flight shares, so it
  // decides the cases before it and no row waits for the count, which never comes.
  StandInPty standin(
      {"--stall-after", "20", "--stall-ms", "600000", "--line-end", "lf", "--model", "ieee"});
  ASSERT_FALSE(standin.path().empty());
  FpuCheck check;
  check.Start({"--port", QString::fromStdString(standin.path()), "--model", "ieee", "--seed", "1",
               "--cases", "1000", "--in-flight", "8", "--timeout", "600000", "--junit",
               check.Path("junit.xml"), "--html", check.Path("map.html")});
  check.WaitForRows(20);
  check.Signal(SIGINT);
  check.WaitForErr("interrupted by SIGINT");
  check.Signal(SIGINT);
  const CheckOutcome outcome = check.Finish();
  EXPECT_EQ(outcome.exit_code, 130) << outcome.err;
  ExpectEveryCaseOnce(outcome.rows, 20);
  EXPECT_NE(outcome.err.find("SIGINT again: stopping at once"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("20 cases on 1 port"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("8 cases sent but unfinished"), std::string::npos) << outcome.err;
  EXPECT_NE(ReadText(check.Path("junit.xml")).find("<error message=\"interrupted by SIGINT"),
            std::string::npos);
  EXPECT_NE(ReadText(check.Path("map.html")).find("</html>"), std::string::npos);
}

// At the most cases in flight that --in-flight allows, the line's buffer fills and
// drains without the run taking that for a hang-up.
TEST(FpuCheckRun, MostCasesInFlightRunClean) {
  const auto rows = fpw::CheckOptionTable();
  const auto in_flight = std::find_if(rows.begin(), rows.end(),
                                      [](const auto& row) { return row.info.name == "in-flight"; });
  ASSERT_NE(in_flight, rows.end());
  StandInPty standin({"--model", "ieee"});
  ASSERT_FALSE(standin.path().empty());
  FpuCheck check;
  const CheckOutcome outcome =
      check.Run({"--port", QString::fromStdString(standin.path()), "--model", "ieee", "--cases",
                 "20000", "--in-flight", QString::number(in_flight->info.maximum), "--timeout",
                 "20000", "--seed", "13"});
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  ExpectEveryCaseOnce(outcome.rows, 20000);
  for (const auto& row : outcome.rows) EXPECT_EQ(row.verdict, "pass");
  EXPECT_EQ(outcome.err.find("out of step"), std::string::npos) << outcome.err;
}

// Two outputs that are one file, or a report into the unit's line, are refused before
// any file is written or anything is sent.
TEST(FpuCheckRun, SameFileStopsBeforeAnything) {
  StandInPty standin({"--record", "/dev/stderr"});
  ASSERT_FALSE(standin.path().empty());
  QTemporaryDir dir;
  const QString report = dir.filePath("report.csv");
  const QString port = QString::fromStdString(standin.path());
  const struct {
    const char* option;
    QString path;
    std::string message;
  } cases[] = {
      {"--junit", report,
       "fpu-check: --report '" + report.toStdString() + "' and --junit '" + report.toStdString() +
           "' are the same file\n"},
      {"--html", port,
       "fpu-check: --port '" + standin.path() + "' and --html '" + standin.path() +
           "' are the same file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    const test_support::ProgramOutcome check = test_support::RunProgram(
        FPW_CHECK, {"run", "--port", port, "--report", report, c.option, c.path});
    ASSERT_TRUE(check.finished);
    EXPECT_EQ(check.exit_code, 2);
    const std::string& err = check.err;
    EXPECT_EQ(err.substr(0, err.find('\n') + 1), c.message);
    EXPECT_FALSE(QFile::exists(report));
  }
  // The stand-in records every line it receives on its standard error: none came.
  standin.Terminate();
  EXPECT_TRUE(standin.process().Wait());
  EXPECT_EQ(fpw::test_support::ReadToEnd(standin.process().Stderr()), "");
}

TEST(FpuCheckRun, MaxFailuresStopsAfterTheKthFailure) {
  StandInPty standin({"--wrong-every", "2"});
  ASSERT_FALSE(standin.path().empty());
  FpuCheck check;
  const CheckOutcome outcome = check.Run({"--port", QString::fromStdString(standin.path()),
                                          "--model", "ieee", "--seed", "5", "--max-failures", "3"});
  EXPECT_EQ(outcome.exit_code, 1) << outcome.err;
  // The third failure is decided by the answer after it, whose case is then finished too.
  ExpectEveryCaseOnce(outcome.rows, 7);
  EXPECT_NE(outcome.err.find("stopping after 3 failed cases"), std::string::npos) << outcome.err;
}

TEST(FpuCheckRun, HangUpKeepsEveryFinishedCase) {
  StandInPty standin({"--baud", "9600"});
  ASSERT_FALSE(standin.path().empty());
  FpuCheck check;
  check.Start({"--port", QString::fromStdString(standin.path()), "--cases", "100000", "--junit",
               check.Path("junit.xml")});
  check.WaitForRows(30);
  standin.Terminate();
  const CheckOutcome outcome = check.Finish();
  EXPECT_EQ(outcome.exit_code, 2) << outcome.err;
  EXPECT_NE(outcome.err.find("fpu-check: link lost on " + standin.path() +
                             ": the unit hung up or was unplugged\n"),
            std::string::npos)
      << outcome.err;
  ASSERT_GE(outcome.rows.size(), 30u);
  ExpectEveryCaseOnce(outcome.rows, outcome.rows.size());
  for (const auto& row : outcome.rows) EXPECT_NE(row.verdict, "no-answer");
  // Every case it finished passed, but the run is not green.
  EXPECT_NE(ReadText(check.Path("junit.xml")).find("<error message=\"link lost on "),
            std::string::npos);
}

TEST(FpuCheckRun, PortsThatCannotBeOpened) {
  const struct {
    const char* port;
    const char* message;
  } cases[] = {
      {"/dev/fpw-no-such-port", "No such file or directory"},
      {"/dev/null", "not a serial port"},
  };
  for (const auto& c : cases) {
    const test_support::ProgramOutcome check =
        test_support::RunProgram(FPW_CHECK, {"run", "--port", c.port});
    ASSERT_TRUE(check.finished);
    EXPECT_EQ(check.exit_code, 2);
    EXPECT_EQ(check.err, "fpu-check: cannot open " + std::string(c.port) + ": " + c.message + "\n");
    EXPECT_TRUE(check.out.empty());
  }
}

// A JUnit or map path that cannot be written is found before the first case, not after
// a long run whose results it would lose.
TEST(FpuCheckRun, UnwritableOutputStopsBeforeAnyCase) {
  for (const char* option : {"--junit", "--html"}) {
    SCOPED_TRACE(option);
    StandInPty standin({});
    ASSERT_FALSE(standin.path().empty());
    FpuCheck check;
    const CheckOutcome outcome = check.Run(
        {"--port", QString::fromStdString(standin.path()), option, "/nonexistent-fpw-dir/out"});
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_EQ(outcome.err,
              "fpu-check: cannot write /nonexistent-fpw-dir/out: No such file or directory\n");
    EXPECT_TRUE(outcome.rows.empty());
  }
}

TEST(FpuCheckRun, TwoUnitsShareTheCasesOfOneReport) {
  StandInPty first({"--model", "workbench"});
  StandInPty second({"--model", "workbench", "--echo"});
  ASSERT_FALSE(first.path().empty());
  ASSERT_FALSE(second.path().empty());
  FpuCheck check;
  const CheckOutcome outcome =
      check.Run({"--port", QString::fromStdString(first.path()), "--port",
                 QString::fromStdString(second.path()), "--cases", "2000", "--in-flight", "4",
                 "--seed", "11", "--junit", check.Path("junit.xml")});
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  ExpectEveryCaseOnce(outcome.rows, 2000);
  std::map<std::string, int> per_port;
  for (const auto& row : outcome.rows) ++per_port[row.port];
  EXPECT_GT(per_port[first.path()], 100);
  EXPECT_GT(per_port[second.path()], 100);
  QFile junit(check.Path("junit.xml"));
  ASSERT_TRUE(junit.open(QIODevice::ReadOnly));
  EXPECT_TRUE(junit.readAll().contains("<testsuite name=\"fpu-check\" tests=\"4\" failures=\"0\""));
}

TEST(FpuCheckRun, ASeedReplaysTheSameCases) {
  std::vector<std::string> runs[2];
  for (auto& cases : runs) {
    StandInPty standin({"--model", "workbench"});
    FpuCheck check;
    const CheckOutcome outcome = check.Run({"--port", QString::fromStdString(standin.path()),
                                            "--cases", "50", "--seed", "42", "--ops", "*/x"});
    for (const auto& row : outcome.rows) cases.push_back(row.a + row.op + row.b);
  }
  ASSERT_EQ(runs[0].size(), 50u);
  EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
