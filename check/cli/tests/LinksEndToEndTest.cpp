// fpu-check over TCP and through a program's stdin and stdout, against fpu-standin and
// against programs that misbehave, in the stand-in's own line formats.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <set>
#include <string>
#include <vector>

#include "check/report/ReportReader.h"
#include "core/model/ExpectedOperation.h"
#include "core/model/ExpectedResult.h"
#include "core/model/Operation.h"
#include "core/model/OperationCase.h"
#include "core/model/PatternFields.h"
#include "testing/ProgramRun.h"

namespace {

namespace test_support = fpw::test_support;

// The options that make fpu-check speak the stand-in's command words, flags included.
const QStringList kWords = {"--send",    "{op} {a} {b} {rm}",
                            "--op-name", "+=ADD",
                            "--op-name", "-=SUB",
                            "--op-name", "*=MUL",
                            "--op-name", "/=DIV",
                            "--answer",  "^= (?<z>[0-9A-F]{8}) (?<flags>[0-9A-F]{2})$"};

QStringList RoundingNames(const char* near_even, const char* near_max_mag, const char* min_mag,
                          const char* min, const char* max) {
  return {"--rm-name", QString("near_even=") + near_even,
          "--rm-name", QString("near_maxMag=") + near_max_mag,
          "--rm-name", QString("minMag=") + min_mag,
          "--rm-name", QString("min=") + min,
          "--rm-name", QString("max=") + max};
}

QString StandInCommand(const QString& arguments) {
  return "exec:" + QString(FPW_STANDIN) + " --stdio --model ieee " + arguments;
}

struct Outcome {
  int exit_code = -1;
  std::string err;
  std::vector<fpw::CaseResult> rows;
};

class FpuCheck {
 public:
  FpuCheck() { EXPECT_TRUE(dir_.isValid()); }

  void Start(const QStringList& arguments) {
    ASSERT_TRUE(test_support::StartProgram(
        process_, FPW_CHECK,
        QStringList{"run", "--report", Report(), "--model", "ieee", "--seed", "11"} + arguments));
  }
  // Waits until the report holds at least `count` rows.
  void WaitForRows(int count) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
      QFile file(Report());
      if (file.open(QIODevice::ReadOnly) && file.readAll().count('\n') >= count + 1) return;
      QThread::msleep(20);
    }
    ADD_FAILURE() << "the report did not reach " << count << " rows";
  }
  Outcome Finish() {
    Outcome outcome;
    test_support::ProgramOutcome run = test_support::FinishProgram(process_);
    EXPECT_TRUE(run.finished);
    outcome.exit_code = run.exit_code;
    outcome.err = std::move(run.err);
    QFile file(Report());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const fpw::ReportReadResult read = fpw::ReadReport(file.readAll().toStdString());
    EXPECT_FALSE(read.error) << read.error->message;
    outcome.rows = read.results;
    return outcome;
  }
  Outcome Run(const QStringList& arguments) {
    Start(arguments);
    return Finish();
  }

 private:
  QString Report() const { return dir_.filePath("report.csv"); }

  QTemporaryDir dir_;
  QProcess process_;
};

// fpu-standin --tcp 0, with the port it chose.
class TcpStandIn {
 public:
  explicit TcpStandIn(const QStringList& arguments) {
    if (test_support::StartProgram(process_, FPW_STANDIN,
                                   QStringList{"--tcp", "0", "--model", "ieee"} + arguments) &&
        process_.waitForReadyRead(static_cast<int>(test_support::kProgramStartTimeout.count()))) {
      port_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
  }
  ~TcpStandIn() {
    process_.terminate();
    test_support::FinishProgram(process_);
  }
  QString Link() const { return "tcp:127.0.0.1:" + port_; }
  void Terminate() { process_.terminate(); }

 private:
  QProcess process_;
  QString port_;
};

void ExpectCasesFromOne(const std::vector<fpw::CaseResult>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].number, i + 1);
}

// fpu-standin --tcp serves one client and exits; with --keep-serving it takes the next,
// as a network serial server does, so that a run killed mid-way resumes on it.
TEST(Links, TcpKeepServingTakesTheNextClient) {
  TcpStandIn standin({"--keep-serving"});
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    FpuCheck check;
    const Outcome outcome =
        check.Run({"--port", standin.Link(), "--cases", "50", "--timeout", "5000"});
    EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
    EXPECT_EQ(outcome.rows.size(), 50u);
  }
}

// A unit behind a network serial server in telnet mode: the server's negotiation and its
// IAC NOPs among the answers are taken out, so every case passes; with rfc2217: the
// server is asked for the run's baud rate and 8N1. A raw tcp: link to the same server
// gets its telnet bytes among the answers, which is why the telnet links exist.
TEST(Links, TelnetAndRfc2217) {
  for (const char* scheme : {"telnet", "rfc2217", "tcp"}) {
    SCOPED_TRACE(scheme);
    QProcess server;
    ASSERT_TRUE(
        test_support::StartProgram(
            server, FPW_TELNET_SERVER,
            {"--", FPW_STANDIN, "--stdio", "--model", "ieee", "--line-end", "lf"}) &&
        server.waitForReadyRead(static_cast<int>(test_support::kProgramStartTimeout.count())));
    const QString port = QString::fromUtf8(server.readLine()).trimmed();
    FpuCheck check;
    const Outcome outcome =
        check.Run({"--port", QString(scheme) + ":127.0.0.1:" + port, "--cases", "200", "--baud",
                   "9600", "--timeout", "300", "--line-end", "lf"});
    const std::string settings = test_support::FinishProgram(server).err;
    if (std::string_view(scheme) == "tcp") {
      EXPECT_TRUE(std::any_of(outcome.rows.begin(), outcome.rows.end(), [](const auto& row) {
        return row.answer.find('\xFF') != std::string::npos;
      }));
      continue;
    }
    EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
    ASSERT_EQ(outcome.rows.size(), 200u);
    for (const auto& row : outcome.rows) EXPECT_EQ(row.verdict, fpw::Verdict::kPass);
    EXPECT_EQ(settings, std::string_view(scheme) == "rfc2217"
                            ? "baud 9600\ndatasize 8\nparity 1\nstopsize 1\n"
                            : "");
  }
}

TEST(Links, TcpInLockStepAndPipelined) {
  for (const char* in_flight : {"1", "64"}) {
    SCOPED_TRACE(in_flight);
    TcpStandIn standin({});
    FpuCheck check;
    const Outcome outcome = check.Run({"--port", standin.Link(), "--cases", "500", "--in-flight",
                                       in_flight, "--timeout", "5000"});
    EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
    ASSERT_EQ(outcome.rows.size(), 500u);
    for (const auto& row : outcome.rows) {
      EXPECT_EQ(row.verdict, fpw::Verdict::kPass) << row.answer;
      EXPECT_EQ(row.port, standin.Link().toStdString());
    }
    // The line's ceiling is a serial port's: a TCP link has none to show.
    EXPECT_EQ(outcome.err.find("ceiling"), std::string::npos) << outcome.err;
  }
}

TEST(Links, TcpPeerClosingIsALostLink) {
  TcpStandIn standin({"--delay-ms", "1"});
  FpuCheck check;
  check.Start({"--port", standin.Link(), "--cases", "1000000"});
  check.WaitForRows(30);
  standin.Terminate();
  const Outcome outcome = check.Finish();
  EXPECT_EQ(outcome.exit_code, 2) << outcome.err;
  EXPECT_NE(outcome.err.find("fpu-check: link lost on " + standin.Link().toStdString() +
                             ": the peer closed the connection\n"),
            std::string::npos)
      << outcome.err;
  ASSERT_GE(outcome.rows.size(), 30u);
  ExpectCasesFromOne(outcome.rows);
  for (const auto& row : outcome.rows) EXPECT_EQ(row.verdict, fpw::Verdict::kPass);
}

TEST(Links, NoPeerToConnectTo) {
  QString link;
  {
    TcpStandIn standin({});  // a port that was free a moment ago, and is free again
    link = standin.Link();
  }
  const test_support::ProgramOutcome check =
      test_support::RunProgram(FPW_CHECK, {"run", "--port", link});
  ASSERT_TRUE(check.finished);
  EXPECT_EQ(check.exit_code, 2);
  const std::string& err = check.err;
  EXPECT_NE(err.find("fpu-check: cannot open " + link.toStdString() + ": Connection refused"),
            std::string::npos)
      << err;
}

TEST(Links, ExecChildThatTalksOnStderrAndExitsMidRun) {
  // The child answers 20 cases, talks on stderr, and exits with status 3. The cases go out
  // 64 at once, as head(1) writes nothing before it has its 20 lines.
  const QString command = "exec:sh -c 'echo \"warming up\" >&2; head -n 20 | \"" +
                          QString(FPW_STANDIN) +
                          "\" --stdio --model ieee; echo \"done, bye\" >&2; exit 3'";
  FpuCheck check;
  const Outcome outcome = check.Run({"--port", command, "--cases", "100", "--line-end", "lf",
                                     "--timeout", "5000", "--in-flight", "64"});
  EXPECT_EQ(outcome.exit_code, 2) << outcome.err;
  const std::string port = command.toStdString();
  EXPECT_NE(outcome.err.find(port + ": warming up\n"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find(port + ": done, bye\n"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("link lost on " + port + ": the command exited with status 3\n"),
            std::string::npos)
      << outcome.err;
  // An answer still waiting for a later one to prove it in step is lost with the link.
  ASSERT_GE(outcome.rows.size(), 10u);
  ASSERT_LE(outcome.rows.size(), 20u);
  ExpectCasesFromOne(outcome.rows);
  for (const auto& row : outcome.rows) EXPECT_EQ(row.verdict, fpw::Verdict::kPass);
}

// A command that exits at once, before the first case, or that leaves a child behind and
// exits, is a link lost: exit 2 at once, not a run of no-answers.
TEST(Links, ExecCommandThatExitsAtOnce) {
  for (const QString& command :
       {QString("exec:/bin/true"), QString("exec:sh -c 'sleep 30 & exit 0'")}) {
    SCOPED_TRACE(command.toStdString());
    for (int i = 0; i < 3; ++i) {
      FpuCheck check;
      QElapsedTimer clock;
      clock.start();
      const Outcome outcome = check.Run({"--port", command, "--cases", "5", "--timeout", "5000"});
      EXPECT_EQ(outcome.exit_code, 2) << outcome.err;
      EXPECT_NE(outcome.err.find("link lost on " + command.toStdString() +
                                 ": the command exited with status 0"),
                std::string::npos)
          << outcome.err;
      EXPECT_LT(clock.elapsed(), 4000);
    }
  }
}

// The command runs in a process group of its own, which the end of the run ends whole: a
// unit a wrapper script started does not outlive the run.
TEST(Links, ExecChildrenEndWithTheRun) {
  QTemporaryDir dir;
  const QString pid_file = dir.filePath("child.pid");
  FpuCheck check;
  const Outcome outcome = check.Run({"--port",
                                     "exec:sh -c 'sleep 300 & echo $! >" + pid_file + "; exec \"" +
                                         QString(FPW_STANDIN) + "\" --stdio --model ieee'",
                                     "--cases", "20", "--line-end", "lf"});
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  QFile file(pid_file);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const pid_t child = file.readAll().trimmed().toInt();
  ASSERT_GT(child, 0);
  // Reaped by init, or a zombie for a moment: either way no longer able to run.
  QElapsedTimer clock;
  clock.start();
  bool ended = false;
  while (!ended && clock.elapsed() < 5000) {
    QFile stat(QString("/proc/%1/stat").arg(child));
    ended = !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
    if (!ended) QThread::msleep(20);
  }
  EXPECT_TRUE(ended) << "the child " << child << " outlived the run";
  if (!ended) ::kill(child, SIGKILL);
}

// A child that never reads and ignores SIGTERM: every case times out, and the run still
// ends, the child killed after its grace.
TEST(Links, ExecChildThatNeverReads) {
  FpuCheck check;
  const Outcome outcome = check.Run({"--port", "exec:sh -c 'trap \"\" TERM; exec sleep 300'",
                                     "--cases", "3", "--timeout", "100"});
  EXPECT_EQ(outcome.exit_code, 1) << outcome.err;
  ASSERT_EQ(outcome.rows.size(), 3u);
  for (const auto& row : outcome.rows) EXPECT_EQ(row.verdict, fpw::Verdict::kNoAnswer);
}

// A program behind exec: that answers nothing for the timeout gets one hint at its two
// usual causes: a block-buffered stdout (sed without -u on a pipe) and lines ended
// otherwise than it reads them (CR where it waits for LF). One that flushes each answer
// and reads the line end it is sent gets none.
TEST(Links, ExecChildThatSaysNothingGetsAHint) {
  struct Child {
    const char* name;
    const char* sed_options;
    const char* line_end;
    bool hint;
  };
  const Child children[] = {
      {"block-buffered", "-e", "lf", true},
      {"waits for LF", "-u", "cr", true},
      {"flushes each answer", "-u", "lf", false},
  };
  QTemporaryDir dir;
  const QString vectors = dir.filePath("one-plus-one.vec");
  QFile file(vectors);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("3F800000+3F800000\n3F800000+3F800000\n");
  file.close();
  for (const Child& child : children) {
    SCOPED_TRACE(child.name);
    const QString command = QString("exec:sed %1 s/.*/40000000/").arg(child.sed_options);
    FpuCheck check;
    const Outcome outcome = check.Run({"--port", command, "--vectors", vectors, "--line-end",
                                       child.line_end, "--timeout", "100"});
    EXPECT_EQ(outcome.exit_code, child.hint ? 1 : 0) << outcome.err;
    const std::string hint =
        "fpu-check: " + command.toStdString() +
        ": nothing on its stdout for 100 ms after it was sent a line; a program behind exec: "
        "must flush each answer (fflush, python3 -u) and read lines ended as --line-end gives (" +
        child.line_end + ")\n";
    const std::size_t at = outcome.err.find(hint);
    EXPECT_EQ(at != std::string::npos, child.hint) << outcome.err;
    if (at != std::string::npos) {
      EXPECT_EQ(outcome.err.find(hint, at + 1), std::string::npos) << "said twice";
    }
  }
}

TEST(Links, LinksThatCannotOpen) {
  const struct {
    const char* port;
    const char* message;
  } cases[] = {
      {"exec:/nonexistent/fpu-sim",
       "fpu-check: cannot open exec:/nonexistent/fpu-sim: execvp: No such file or directory\n"},
      {"exec:sim 'unfinished",
       "fpu-check: cannot open exec:sim 'unfinished: a single quote without its end\n"},
      {"exec:", "fpu-check: cannot open exec:: no command\n"},
      {"tcp:localhost",
       "fpu-check: cannot open tcp:localhost: not HOST:PORT with a port from 1 "
       "to 65535\n"},
      {"tcp:[::1]:65536",
       "fpu-check: cannot open tcp:[::1]:65536: not HOST:PORT with a port "
       "from 1 to 65535\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    const test_support::ProgramOutcome check =
        test_support::RunProgram(FPW_CHECK, {"run", "--port", c.port});
    ASSERT_TRUE(check.finished);
    EXPECT_EQ(check.exit_code, 2);
    EXPECT_EQ(check.err, c.message);
  }
}

bool SameResult(std::uint32_t a, std::uint32_t b) {
  return a == b || (fpw::IsIeeeNaN(a) && fpw::IsIeeeNaN(b));
}

// A unit told every mode as RNE rounds every case to nearest: the run fails exactly the
// cases of the other modes whose result (or flags) the mode changes, and says so by mode.
TEST(Links, EveryModeAgainstAUnitThatIgnoresTheMode) {
  FpuCheck check;
  const Outcome outcome =
      check.Run(QStringList{"--port", StandInCommand("--dialect words"), "--rounding", "all",
                            "--cases", "2000", "--in-flight", "64", "--timeout", "5000"} +
                kWords + RoundingNames("RNE", "RNE", "RNE", "RNE", "RNE"));
  EXPECT_EQ(outcome.exit_code, 1) << outcome.err;
  ASSERT_EQ(outcome.rows.size(), 2000u);
  const fpw::Rounding order[] = {fpw::Rounding::kNearEven, fpw::Rounding::kNearMaxMag,
                                 fpw::Rounding::kMinMag, fpw::Rounding::kMin, fpw::Rounding::kMax};
  int failures = 0;
  for (const auto& row : outcome.rows) {
    SCOPED_TRACE("case " + std::to_string(row.number) + " " + row.answer);
    ASSERT_EQ(row.rounding, order[(row.number - 1) % 5]);
    const fpw::OperationCase& test_case = row.test_case;
    const auto expected = fpw::ExpectedWithFlags(test_case, fpw::Reading::kIeee, row.rounding);
    const auto nearest =
        fpw::ExpectedWithFlags(test_case, fpw::Reading::kIeee, fpw::Rounding::kNearEven);
    fpw::Verdict verdict = fpw::Verdict::kFail;
    if (SameResult(*expected.pattern, *nearest.pattern)) {
      verdict = expected.flags == nearest.flags ? fpw::Verdict::kPass : fpw::Verdict::kFlags;
    }
    EXPECT_EQ(row.verdict, verdict);
    EXPECT_EQ(row.expected_flags, expected.flags);
    EXPECT_EQ(row.got_flags, nearest.flags);
    failures += row.verdict != fpw::Verdict::kPass;
  }
  EXPECT_GT(failures, 400);
  EXPECT_NE(outcome.err.find("failed by rounding: near_even 0 of 400, near_maxMag "),
            std::string::npos)
      << outcome.err;
}

TEST(Links, WordsWithWrongFlags) {
  FpuCheck check;
  const Outcome outcome =
      check.Run(QStringList{"--port", StandInCommand("--dialect words --wrong-flags-every 5"),
                            "--cases", "100", "--rounding", "minMag"} +
                kWords + RoundingNames("RNE", "RMM", "RTZ", "RDN", "RUP"));
  EXPECT_EQ(outcome.exit_code, 1) << outcome.err;
  ASSERT_EQ(outcome.rows.size(), 100u);
  for (const auto& row : outcome.rows) {
    SCOPED_TRACE("case " + std::to_string(row.number) + " " + row.answer);
    EXPECT_EQ(row.verdict, row.number % 5 == 0 ? fpw::Verdict::kFlags : fpw::Verdict::kPass);
    ASSERT_TRUE(row.expected_flags && row.got_flags);
    EXPECT_EQ(*row.expected_flags ^ *row.got_flags, row.number % 5 == 0 ? 0x01 : 0x00);
  }
}

// Against a TestFloat vector file's own results, its flags column judges the flags: a
// wrong inexact flag on every fifth answer is flags, and every row holds both flags.
TEST(Links, ExpectedFileJudgesItsFlags) {
  QTemporaryDir dir;
  const QString vectors = dir.filePath("div.vec");
  QProcess generate;
  generate.setStandardOutputFile(vectors);
  ASSERT_TRUE(test_support::StartProgram(
      generate, FPW_CHECK,
      {"vectors", "--generator", "level1", "--op", "/", "--model", "ieee", "--cases", "100",
       "--seed", "4", "--format", "testfloat"}));
  const test_support::ProgramOutcome generated = test_support::FinishProgram(generate);
  ASSERT_TRUE(generated.finished);
  ASSERT_EQ(generated.exit_code, 0);
  for (const int every : {0, 5}) {
    SCOPED_TRACE(every);
    const QString faults = every == 0 ? "" : "--wrong-flags-every " + QString::number(every);
    FpuCheck check;
    const Outcome outcome =
        check.Run(QStringList{"--port", StandInCommand("--dialect words " + faults), "--vectors",
                              vectors, "--op", "/", "--expected", "file"} +
                  kWords + RoundingNames("RNE", "RMM", "RTZ", "RDN", "RUP"));
    EXPECT_EQ(outcome.exit_code, every == 0 ? 0 : 1) << outcome.err;
    ASSERT_EQ(outcome.rows.size(), 100u);
    for (const auto& row : outcome.rows) {
      SCOPED_TRACE("case " + std::to_string(row.number) + " " + row.answer);
      const bool wrong = every != 0 && row.number % every == 0;
      EXPECT_EQ(row.verdict, wrong ? fpw::Verdict::kFlags : fpw::Verdict::kPass);
      ASSERT_TRUE(row.expected_flags && row.got_flags);
      EXPECT_EQ(*row.expected_flags ^ *row.got_flags, wrong ? 0x01 : 0x00);
    }
  }
}

// Every operation of a single-precision unit, by its label for --ops.
QString AllOperations() {
  QStringList labels;
  for (const fpw::OperationInfo& info : fpw::kOperations) {
    labels << QString::fromLatin1(fpw::OperationLabel(info.operation));
  }
  return labels.join(',');
}

// The options that make fpu-check speak the stand-in's command words for every operation,
// in every mode, round to odd among them.
QStringList EveryOperationInWords() {
  QStringList options = {"--send",    "{op} {operands} {rm}",
                         "--answer",  "^= (?<z>[0-9A-F]{1,8}) (?<flags>[0-9A-F]{2})$",
                         "--rm-name", "odd=ROD"};
  const char* kFourWords[] = {"ADD", "SUB", "MUL", "DIV"};
  for (const fpw::OperationInfo& info : fpw::kOperations) {
    const QString label = QString::fromLatin1(fpw::OperationLabel(info.operation));
    const auto index = static_cast<std::size_t>(info.operation);
    const QString word =
        index < 4 ? QString(kFourWords[index]) : QString::fromLatin1(info.name).toUpper();
    options << "--op-name" << label + "=" + word;
  }
  return options + RoundingNames("RNE", "RMM", "RTZ", "RDN", "RUP");
}

// The stand-in in the case lines, and in command words with every mode in turn, with its
// options `faults`.
std::vector<QStringList> EitherDialect(const QString& faults) {
  return {{"--port", StandInCommand(faults)},
          QStringList{"--port", StandInCommand("--dialect words " + faults), "--rounding",
                      "near_even,near_maxMag,minMag,min,max,odd"} +
              EveryOperationInWords()};
}

// A correct unit passes every case of every operation, in either dialect.
TEST(Operations, EveryOperationInEitherDialect) {
  for (const QStringList& dialect : EitherDialect("")) {
    SCOPED_TRACE(dialect.join(' ').toStdString());
    FpuCheck check;
    const Outcome outcome = check.Run(QStringList{"--ops", AllOperations(), "--cases", "3000",
                                                  "--in-flight", "16", "--timeout", "5000"} +
                                      dialect);
    EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
    ASSERT_EQ(outcome.rows.size(), 3000u);
    std::set<fpw::Operation> seen;
    for (const auto& row : outcome.rows) {
      EXPECT_EQ(row.verdict, fpw::Verdict::kPass)
          << "case " << row.number << " " << fpw::FormatOperationLine(row.test_case) << " "
          << row.answer;
      seen.insert(row.test_case.operation);
    }
    EXPECT_EQ(seen.size(), fpw::kOperations.size());
  }
}

// The platform reaches the stand-in and the judge: with NaN bits judged exactly, a stand-in
// of the run's platform passes every case, and one of RISC-V's fails exactly the cases whose
// results the two platforms give otherwise (NaN payloads, x86's min and max, x86's invalid
// conversions); nearbyint runs with them.
TEST(Operations, PlatformNaNBits) {
  const fpw::Platform riscv;
  for (const char* standin_platform : {"x86", "riscv"}) {
    SCOPED_TRACE(standin_platform);
    FpuCheck check;
    const Outcome outcome =
        check.Run({"--port", StandInCommand(QString("--platform ") + standin_platform), "--ops",
                   "+,sqrt,fma,min,nearbyint,f2i", "--platform", "x86", "--nan-bits", "exact",
                   "--cases", "1500", "--in-flight", "8", "--timeout", "250"});
    ASSERT_EQ(outcome.rows.size(), 1500u);
    int failures = 0;
    for (const auto& row : outcome.rows) {
      const bool differs =
          fpw::ExpectedOperation(row.test_case, fpw::Reading::kIeee, row.rounding, riscv).pattern !=
          row.expected;
      const bool should_fail = std::string(standin_platform) == "riscv" && differs;
      EXPECT_EQ(row.verdict, should_fail ? fpw::Verdict::kFail : fpw::Verdict::kPass)
          << fpw::FormatOperationLine(row.test_case) << " " << row.answer;
      failures += should_fail;
    }
    EXPECT_EQ(outcome.exit_code, failures > 0 ? 1 : 0) << outcome.err;
    if (std::string(standin_platform) == "riscv") {
      EXPECT_GT(failures, 30);
    }
  }
}

// The overflow policy of conversions reaches the judge: a unit of the other policy fails
// exactly the invalid conversions, those whose two policies' results differ. Its wrong
// answers are integers that many cases share, so their cases run again with care: a short
// timeout keeps that quick.
TEST(Operations, IntegerOverflowPolicy) {
  for (const char* standin_policy : {"x86", "riscv"}) {
    SCOPED_TRACE(standin_policy);
    FpuCheck check;
    const Outcome outcome = check.Run(
        {"--port", StandInCommand(QString("--int-overflow ") + standin_policy), "--ops", "f2i,f2u",
         "--int-overflow", "x86", "--cases", "600", "--in-flight", "8", "--timeout", "250"});
    ASSERT_EQ(outcome.rows.size(), 600u);
    int failures = 0;
    for (const auto& row : outcome.rows) {
      const auto riscv = fpw::ExpectedOperation(row.test_case, fpw::Reading::kIeee, row.rounding);
      const bool differs = riscv.pattern != row.expected;
      const bool should_fail = std::string(standin_policy) == "riscv" && differs;
      EXPECT_EQ(row.verdict, should_fail ? fpw::Verdict::kFail : fpw::Verdict::kPass)
          << fpw::FormatOperationLine(row.test_case) << " " << row.answer;
      failures += should_fail;
    }
    EXPECT_EQ(outcome.exit_code, failures > 0 ? 1 : 0) << outcome.err;
    if (std::string(standin_policy) == "riscv") {
      EXPECT_GT(failures, 30);
    }
  }
}

// The stand-in's wrong answer to a case: its result with the last bit flipped (a
// comparison's 0 and 1 swapped), or for a NaN the infinity of its sign.
std::uint32_t WrongResult(const fpw::CaseResult& row) {
  const std::uint32_t right = *row.expected;
  if (fpw::InfoOf(row.test_case.operation).result == fpw::ValueKind::kBinary32 &&
      fpw::IsIeeeNaN(right)) {
    return (right & fpw::kSignBit) | fpw::kInfinity;
  }
  return right ^ 1u;
}

// Every seventh answer wrong: exactly those cases fail, each on the stand-in's own wrong
// answer. The operations give no infinities, whose wrong answer is a NaN and so fits any
// NaN neighbour: then no case is run again, and the stand-in's count stays the case number.
TEST(Operations, EverySeventhAnswerWrong) {
  for (const QStringList& dialect : EitherDialect("--wrong-every 7")) {
    SCOPED_TRACE(dialect.join(' ').toStdString());
    FpuCheck check;
    const Outcome outcome = check.Run(
        QStringList{"--ops", "sqrt,rem,min,max,rint,i2f,u2f", "--cases", "700"} + dialect);
    EXPECT_EQ(outcome.exit_code, 1) << outcome.err;
    ASSERT_EQ(outcome.rows.size(), 700u);
    ExpectCasesFromOne(outcome.rows);
    for (const auto& row : outcome.rows) {
      SCOPED_TRACE("case " + std::to_string(row.number) + " " +
                   fpw::FormatOperationLine(row.test_case) + " " + row.answer);
      if (row.number % 7 != 0) {
        EXPECT_EQ(row.verdict, fpw::Verdict::kPass);
        continue;
      }
      EXPECT_EQ(row.verdict, fpw::Verdict::kFail);
      ASSERT_TRUE(row.got);
      EXPECT_EQ(*row.got, WrongResult(row));
    }
  }
}

// Every answer wrong, comparisons among them, whose wrong answer is often a neighbour's
// right one: every case still ends fail on its own wrong answer, none pass.
TEST(Operations, EveryAnswerWrongFailsEveryCase) {
  FpuCheck check;
  const Outcome outcome =
      check.Run({"--port", StandInCommand("--wrong-every 1"), "--ops", AllOperations(), "--cases",
                 "200", "--in-flight", "8", "--timeout", "200"});
  EXPECT_EQ(outcome.exit_code, 1) << outcome.err;
  ASSERT_EQ(outcome.rows.size(), 200u);
  for (const auto& row : outcome.rows) {
    SCOPED_TRACE("case " + std::to_string(row.number) + " " +
                 fpw::FormatOperationLine(row.test_case) + " " + row.answer);
    EXPECT_EQ(row.verdict, fpw::Verdict::kFail);
    ASSERT_TRUE(row.got);
    EXPECT_EQ(*row.got, WrongResult(row));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
