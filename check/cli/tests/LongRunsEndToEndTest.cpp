// Runs that outlive one process or one unit, end to end against fpu-standin on real
// pseudo-terminals: resumed after a kill, a full disk or a signal, split into shards and
// merged, a unit lost mid-run, a port that has two names; and the reports such runs leave,
// which one writer writes, every reader opens, and no crash leaves torn.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "check/report/ReportReader.h"
#include "check/report/RunManifest.h"
#include "testing/ProgramRun.h"
#include "testing/StandInProcess.h"

namespace fpw {
namespace {

using test_support::StandInPty;

struct Outcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// What a row says of its case, leaving out the port it went down.
using Verdicts = std::vector<std::tuple<std::uint64_t, OperationCase, std::optional<std::uint32_t>,
                                        std::optional<std::uint32_t>, Verdict>>;

class LongRunTest : public testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }

  static Outcome Check(const QStringList& arguments) {
    test_support::ProgramOutcome run = test_support::RunProgram(FPW_CHECK, arguments);
    EXPECT_TRUE(run.finished) << "fpu-check did not finish";
    return {run.exit_code, std::move(run.out), std::move(run.err)};
  }

  // A run on a fresh stand-in for each port, started with `standin` beside its line end.
  Outcome Run(const QStringList& arguments, int ports = 1,
              const std::vector<std::string>& standin = {}) const {
    std::vector<std::unique_ptr<StandInPty>> units;
    QStringList port_arguments;
    for (int i = 0; i < ports; ++i) {
      std::vector<std::string> standin_arguments = {"--line-end", "lf"};
      standin_arguments.insert(standin_arguments.end(), standin.begin(), standin.end());
      units.push_back(std::make_unique<StandInPty>(standin_arguments));
      port_arguments << "--port" << QString::fromStdString(units.back()->path());
    }
    return Check(QStringList{"run", "--line-end", "lf"} + port_arguments + arguments);
  }

  // The rows of a report in case order, failing the test when it cannot be read.
  Verdicts Rows(const QString& name) const {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const ReportReadResult read = ReadReport(file.readAll().toStdString());
    EXPECT_FALSE(read.error) << read.error->line << ": " << read.error->message;
    Verdicts rows;
    for (const CaseResult& r : read.results) {
      rows.emplace_back(r.number, r.test_case, r.expected, r.got, r.verdict);
    }
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    return rows;
  }

  // Waits until the report holds at least `count` rows.
  void WaitForRows(const QString& name, int count) const {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60'000) {
      QFile file(Path(name));
      if (file.open(QIODevice::ReadOnly) && file.readAll().count('\n') > count) return;
      QThread::msleep(10);
    }
    ADD_FAILURE() << "the report did not reach " << count << " rows";
  }

  QTemporaryDir dir_;
};

const QStringList kLevelCases = {"--generator", "level1", "--ops",  "+*",
                                 "--cases",     "400",    "--seed", "11"};

// Killed at a case drawn at random, the run resumes to the rows of an uninterrupted one,
// in lock-step and pipelined.
TEST_F(LongRunTest, ResumeAfterKillEqualsAWholeRun) {
  const Outcome whole = Run(kLevelCases + QStringList{"--report", Path("whole.csv")});
  ASSERT_EQ(whole.exit_code, 0) << whole.err;
  std::mt19937 random(std::random_device{}());
  // Each slow enough that the kill comes before the end.
  for (const auto& [in_flight, delay_ms] : {std::pair{"1", "3"}, std::pair{"8", "25"}}) {
    SCOPED_TRACE(in_flight);
    const int kill_after = std::uniform_int_distribution<int>(10, 300)(random);
    SCOPED_TRACE(kill_after);
    const QString report = Path(QString("cut-%1.csv").arg(in_flight));
    const QStringList options = kLevelCases + QStringList{"--in-flight", in_flight};
    {
      StandInPty slow({"--line-end", "lf", "--delay-ms", delay_ms});
      QProcess run;
      ASSERT_TRUE(test_support::StartProgram(
          run, FPW_CHECK,
          QStringList{"run", "--line-end", "lf", "--port", QString::fromStdString(slow.path()),
                      "--report", report} +
              options));
      WaitForRows(QFileInfo(report).fileName(), kill_after);
      ::kill(static_cast<pid_t>(run.processId()), SIGKILL);
      test_support::FinishProgram(run);
    }
    ASSERT_LT(Rows(QFileInfo(report).fileName()).size(), 400u);
    const Outcome resumed = Run(options + QStringList{"--resume", report});
    EXPECT_EQ(resumed.exit_code, 0) << resumed.err;
    EXPECT_NE(resumed.err.find(" of them from the report"), std::string::npos) << resumed.err;
    EXPECT_EQ(Rows(QFileInfo(report).fileName()), Rows("whole.csv"));
  }
}

// A resumed run must choose, send, read and judge its cases as the run it finishes did.
TEST_F(LongRunTest, ResumeRefusesOtherOptions) {
  const QStringList options = {"--cases", "30", "--seed", "5", "--ops", "+-"};
  ASSERT_EQ(Run(options + QStringList{"--report", Path("run.csv")}).exit_code, 0);
  // The stand-in's command words, whose answers carry the flags.
  const QString flags_answer = "^= (?<z>[0-9A-F]{8}) (?<flags>[0-9A-F]{2})$";
  const QStringList words =
      options + QStringList{"--model",   "ieee",          "--send",    "{op} {a} {b} {rm}",
                            "--op-name", "+=ADD",         "--op-name", "-=SUB",
                            "--rm-name", "near_even=RNE", "--answer",  flags_answer};
  const Outcome words_run = Run(words + QStringList{"--report", Path("words.csv")}, 1,
                                {"--dialect", "words", "--model", "ieee"});
  ASSERT_EQ(words_run.exit_code, 0) << words_run.err;
  const struct {
    const char* report;
    QStringList changed;
    const char* difference;
  } cases[] = {
      {"run.csv",
       {"--cases", "30", "--seed", "6", "--ops", "+-"},
       "--seed: 5 in the report, 6 given"},
      {"run.csv", options + QStringList{"--model", "ieee"},
       "--model: workbench in the report, ieee given"},
      {"run.csv", options + QStringList{"--rounding", "max"},
       "--rounding: near_even in the report, max given"},
      {"run.csv",
       options + QStringList{"--rounding", "near_even,max", "--send", "{a}{op}{b} {rm}",
                             "--rm-name", "near_even=0", "--rm-name", "max=1"},
       "--rounding: near_even in the report, near_even,max given; --send: none in the report, "
       "{a}{op}{b} {rm} given; --rm-name: none in the report, near_even=0,max=1 given"},
      {"run.csv", options + QStringList{"--ulps", "2"}, "--ulps: 0 in the report, 2 given"},
      {"run.csv",
       {"--cases", "30", "--seed", "5", "--ops", "+"},
       "--ops: +- in the report, + given"},
      {"run.csv",
       {"--cases", "31", "--seed", "5", "--ops", "+-"},
       "--cases: 30 in the report, 31 given"},
      {"run.csv", options + QStringList{"--generator", "level1"},
       "--generator: uniform in the report, level1 given"},
      {"run.csv", options + QStringList{"--shard", "2/3"}, "--shard: 1/1 in the report, 2/3 given"},
      // Tininess counts only where the answers carry flags.
      {"run.csv", options + QStringList{"--tininess", "before"}, nullptr},
      {"words.csv", words + QStringList{"--tininess", "before"},
       "--tininess: after in the report, before given"},
      {"words.csv", options + QStringList{"--model", "ieee"},
       "--tininess: after in the report, none given; --send: {op} {a} {b} {rm} in the report, "
       "none given; --op-name: +=ADD,-=SUB in the report, none given; --rm-name: "
       "near_even=RNE in the report, none given; --answer: ^= (?<z>[0-9A-F]{8}) "
       "(?<flags>[0-9A-F]{2})$ in the report, none given"},
      {"words.csv", words + QStringList{"--op-name", "+=PLUS"},
       "--op-name: +=ADD,-=SUB in the report, +=ADD,-=SUB,+=PLUS given"},
      {"words.csv", words + QStringList{"--flag-names", "NX,UF,OF,DZ,NV"},
       "--flag-names: none in the report, NX,UF,OF,DZ,NV given"},
      {"run.csv", options + QStringList{"--int-overflow", "x86"},
       "--int-overflow: riscv in the report, x86 given"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.difference == nullptr ? "no difference" : c.difference);
    const Outcome outcome = Run(c.changed + QStringList{"--resume", Path(c.report)});
    if (c.difference == nullptr) {
      EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
      continue;
    }
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_EQ(outcome.err,
              "fpu-check: --resume " + Path(c.report).toStdString() + ": " + c.difference + "\n");
  }
  // Rows are appended under today's columns only: a report of an older version is refused.
  {
    QFile file(Path("run.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    text.replace("case,port,a,op,b,c,", "case,port,a,op,b,");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
  }
  const Outcome old_columns = Run(options + QStringList{"--resume", Path("run.csv")});
  EXPECT_EQ(old_columns.exit_code, 2);
  EXPECT_NE(old_columns.err.find("its columns are not those this version writes"),
            std::string::npos)
      << old_columns.err;
  // A run without a manifest cannot be resumed.
  QFile::remove(Path("run.csv.json"));
  const Outcome bare = Run(options + QStringList{"--resume", Path("run.csv")});
  EXPECT_EQ(bare.exit_code, 2);
  EXPECT_NE(bare.err.find("run.csv.json: "), std::string::npos) << bare.err;
}

// On a full disk the run stops with the system's reason, the manifest and the JUnit report
// stay whole (the last good ones), and once there is room again --resume finishes the
// run, rewriting the row the full disk cut. The disk is a small tmpfs of a mount
// namespace of its own.
TEST_F(LongRunTest, FullDiskLosesNothingAndResumes) {
  if (QProcess::execute("unshare", {"-rm", "true"}) != 0) {
    GTEST_SKIP() << "no mount namespace to hold a small tmpfs";
  }
  StandInPty first({"--line-end", "lf"});
  StandInPty second({"--line-end", "lf"});
  const QString script =
      "set -u; disk=$1; out=$2; shift 2\n"
      "mount -t tmpfs -o size=48k tmpfs \"$disk\" || exit 99\n"
      "\"$@\" --port \"$PORT1\" --report \"$disk/run.csv\" --junit \"$disk/run.xml\" "
      "2>\"$out/full.err\"; echo $? >\"$out/full.rc\"\n"
      "cp -a \"$disk/.\" \"$out/full\"\n"
      "mount -o remount,size=8m \"$disk\"\n"
      "\"$@\" --port \"$PORT2\" --resume \"$disk/run.csv\" --junit \"$disk/run.xml\" "
      "2>\"$out/resumed.err\"; echo $? >\"$out/resumed.rc\"\n"
      "cp -a \"$disk/.\" \"$out/resumed\"\n";
  ASSERT_TRUE(QDir(dir_.path()).mkpath("disk") && QDir(dir_.path()).mkpath("full") &&
              QDir(dir_.path()).mkpath("resumed"));
  QProcess shell;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("PORT1", QString::fromStdString(first.path()));
  environment.insert("PORT2", QString::fromStdString(second.path()));
  shell.setProcessEnvironment(environment);
  shell.start("unshare",
              QStringList{"-rm", "sh", "-c", script, "sh", Path("disk"), dir_.path(), FPW_CHECK,
                          "run", "--line-end", "lf", "--cases", "3000", "--seed", "4"});
  const test_support::ProgramOutcome script_run = test_support::FinishProgram(shell);
  ASSERT_TRUE(script_run.finished);
  ASSERT_EQ(script_run.exit_code, 0) << script_run.err;
  const auto text = [&](const QString& name) {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(none)");
  };
  SCOPED_TRACE(text("full.err"));
  EXPECT_EQ(text("full.rc"), "2\n");
  EXPECT_NE(
      text("full.err")
          .find("cannot write " + Path("disk/run.csv").toStdString() + ": No space left on device"),
      std::string::npos);
  // Every whole file is one a reader opens, and no temporary file is left.
  std::string error;
  const std::optional<RunManifest> cut =
      ReadManifest(Path("full/run.csv.json").toStdString(), error);
  ASSERT_TRUE(cut) << error;
  EXPECT_TRUE(cut->state == "running" || cut->state == "cut-short") << cut->state;
  EXPECT_NE(text("full/run.xml").find("</testsuites>"), std::string::npos) << text("full/run.xml");
  EXPECT_EQ(QDir(Path("full")).entryList(QDir::Files | QDir::Hidden).size(), 3)
      << QDir(Path("full")).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
  ASSERT_LT(Rows("full/run.csv").size(), 3000u);

  SCOPED_TRACE(text("resumed.err"));
  EXPECT_EQ(text("resumed.rc"), "0\n");
  const Verdicts rows = Rows("resumed/run.csv");
  ASSERT_EQ(rows.size(), 3000u);
  for (std::size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(std::get<0>(rows[i]), i + 1);
  const std::optional<RunManifest> finished =
      ReadManifest(Path("resumed/run.csv.json").toStdString(), error);
  ASSERT_TRUE(finished) << error;
  EXPECT_EQ(finished->state, "finished");
  EXPECT_EQ(text("resumed/run.xml").find("has not ended"), std::string::npos);
}

// While a run writes its report, neither a second run nor a --resume may write it, and
// the refusal names the run that holds it. Once that run is killed, --resume finishes it.
TEST_F(LongRunTest, OneWriterPerReport) {
  const QString report = Path("run.csv");
  const QStringList options = {"--cases", "300", "--seed", "8"};
  StandInPty slow({"--line-end", "lf", "--delay-ms", "20"});
  QProcess first;
  ASSERT_TRUE(test_support::StartProgram(
      first, FPW_CHECK,
      QStringList{"run", "--line-end", "lf", "--port", QString::fromStdString(slow.path()),
                  "--report", report} +
          options));
  WaitForRows("run.csv", 5);
  const std::string holder = "process " + std::to_string(first.processId()) + " on ";
  for (const QStringList& second :
       {options + QStringList{"--report", report}, options + QStringList{"--resume", report},
        options + QStringList{"--report", Path("link.csv")}}) {
    SCOPED_TRACE(second.join(' ').toStdString());
    if (second.contains(Path("link.csv"))) {
      ASSERT_TRUE(QFile::link(report, Path("link.csv")));
    }
    const Outcome refused = Run(second);
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_NE(refused.err.find(" is being written by another run (" + holder), std::string::npos)
        << refused.err;
  }
  ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
  test_support::FinishProgram(first);
  const std::size_t rows = Rows("run.csv").size();
  ASSERT_GT(rows, 4u);
  const Outcome resumed = Run(options + QStringList{"--resume", report});
  EXPECT_EQ(resumed.exit_code, 0) << resumed.err;
  EXPECT_EQ(Rows("run.csv").size(), 300u);
}

// A stop signal at any moment of a resumed run, from its first milliseconds (while it
// reads the report) on, stops it in order or not at all: the manifest, the JUnit report
// and the map are whole every time, and a last resume finishes the run, rewriting the
// torn last row left behind.
TEST_F(LongRunTest, SignalsAtTheStartOfAResume) {
  const QStringList options = {"--cases", "20000", "--seed", "9"};
  const QString report = Path("run.csv");
  ASSERT_EQ(Run(options + QStringList{"--report", report}).exit_code, 0);
  {
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray text = file.readAll();
    text.truncate(text.lastIndexOf('\n', text.size() - 2000) + 1);
    text += "19990,/dev/pts/9,3F8";
    file.resize(0);
    file.write(text);
  }
  const auto whole = [&](const QString& name, const char* end) {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) && file.readAll().trimmed().endsWith(end);
  };
  int stopped_in_order = 0;
  for (const int delay_ms : {5, 20, 50, 100, 200}) {
    SCOPED_TRACE(delay_ms);
    StandInPty slow({"--line-end", "lf", "--delay-ms", "5"});
    QProcess resumed;
    ASSERT_TRUE(test_support::StartProgram(
        resumed, FPW_CHECK,
        QStringList{"run", "--line-end", "lf", "--port", QString::fromStdString(slow.path()),
                    "--resume", report, "--junit", Path("run.xml"), "--html", Path("run.html")} +
            options));
    QThread::msleep(static_cast<unsigned long>(delay_ms));
    ::kill(static_cast<pid_t>(resumed.processId()), SIGTERM);
    const test_support::ProgramOutcome outcome = test_support::FinishProgram(resumed);
    ASSERT_TRUE(outcome.finished);
    const std::string& err = outcome.err;
    if (resumed.exitStatus() == QProcess::NormalExit) {
      // 0 where the one case left was done before the signal came, as a fast build does.
      EXPECT_TRUE(outcome.exit_code == 130 || outcome.exit_code == 0) << err;
      ++stopped_in_order;
      EXPECT_TRUE(whole("run.xml", "</testsuites>")) << err;
      EXPECT_TRUE(whole("run.html", "</html>")) << err;
    }
    std::string error;
    EXPECT_TRUE(ReadManifest(Path("run.csv.json").toStdString(), error)) << error;
  }
  // Once the program has started, no signal ends it by the default action.
  EXPECT_GE(stopped_in_order, 4);
  const Outcome finished = Run(options + QStringList{"--resume", report});
  EXPECT_EQ(finished.exit_code, 0) << finished.err;
  const Verdicts rows = Rows("run.csv");
  ASSERT_EQ(rows.size(), 20000u);
  EXPECT_EQ(std::get<0>(rows.back()), 20000u);
}

// Three shards merge to the whole run; a merge with a shard missing or twice is refused
// with the cases named.
TEST_F(LongRunTest, ShardsMergeToTheWholeRun) {
  ASSERT_EQ(Run(kLevelCases + QStringList{"--report", Path("whole.csv")}).exit_code, 0);
  QStringList shards;
  for (const char* shard : {"1/3", "2/3", "3/3"}) {
    const QString report = Path(QString("shard-%1.csv").arg(shard[0]));
    shards << report;
    const Outcome outcome =
        Run(kLevelCases + QStringList{"--shard", shard, "--in-flight", "4", "--report", report});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  }
  const Outcome merged = Check(QStringList{"merge"} + shards +
                               QStringList{"--report", Path("all.csv"), "--junit", Path("all.xml"),
                                           "--html", Path("all.html")});
  EXPECT_EQ(merged.exit_code, 0) << merged.err;
  EXPECT_EQ(Rows("all.csv"), Rows("whole.csv"));
  // The summary of the whole run, as a run gives it.
  const Outcome whole_again = Run(kLevelCases);
  const auto table = [](const std::string& err) {
    const std::size_t start = err.find("  verdict ");
    return err.substr(start, err.find("  seed=") - start);
  };
  EXPECT_EQ(table(merged.err), table(whole_again.err)) << merged.err;
  EXPECT_NE(merged.err.find("  seed=11 model=workbench"), std::string::npos) << merged.err;
  EXPECT_TRUE(QFile::exists(Path("all.csv.json")));
  EXPECT_GT(QFileInfo(Path("all.xml")).size(), 0);
  EXPECT_GT(QFileInfo(Path("all.html")).size(), 0);

  const Outcome gap = Check({"merge", shards[0], shards[2], "--report", Path("gap.csv")});
  EXPECT_EQ(gap.exit_code, 2);
  EXPECT_NE(gap.err.find("fpu-check: merge: cases missing: 2, 5, 8, "), std::string::npos)
      << gap.err;
  EXPECT_NE(gap.err.find("; no report of shard 2/3\n"), std::string::npos) << gap.err;
  const Outcome twice =
      Check(QStringList{"merge"} + shards + QStringList{shards[1], "--report", Path("twice.csv")});
  EXPECT_EQ(twice.exit_code, 2);
  EXPECT_NE(twice.err.find("fpu-check: merge: cases in more than one report: 2, 5, 8, "),
            std::string::npos)
      << twice.err;
  EXPECT_NE(twice.err.find("; shard 2/3 twice\n"), std::string::npos) << twice.err;
  EXPECT_FALSE(QFile::exists(Path("gap.csv")) || QFile::exists(Path("twice.csv")));

  const Outcome other = Run({"--cases", "10", "--seed", "12", "--report", Path("other.csv")});
  const Outcome mixed = Check({"merge", shards[0], Path("other.csv"), "--report", Path("x.csv")});
  EXPECT_EQ(mixed.exit_code, 2);
  EXPECT_NE(mixed.err.find("merge: not one run: --seed: 11 in "), std::string::npos) << mixed.err;
}

// --resume and merge take only the rows of the run their manifest describes, once each,
// and name the first row that is not; a run's own rows, however long its port, pass.
TEST_F(LongRunTest, RowsOfAnotherRunAreRefused) {
  const auto lines = [&](const QString& name) {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  };
  const auto write = [&](const QString& name, const QStringList& text, const QString& manifest) {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((text.join('\n') + '\n').toUtf8());
    file.close();
    QFile::remove(Path(name + ".json"));
    ASSERT_TRUE(QFile::copy(Path(manifest), Path(name + ".json")));
  };
  const QStringList options = {"--cases", "40", "--seed", "5"};
  ASSERT_EQ(Run(options + QStringList{"--report", Path("a.csv")}).exit_code, 0);
  ASSERT_EQ(Run({"--cases", "40", "--seed", "6", "--report", Path("b.csv")}).exit_code, 0);
  const QStringList a = lines("a.csv");
  const QStringList b = lines("b.csv");
  write("copied.csv", a.mid(0, 21) + QStringList{a[3]}, "a.csv.json");
  write("foreign.csv", a.mid(0, 11) + b.mid(11, 10), "a.csv.json");
  for (const auto& [report, trouble] :
       {std::pair{"copied.csv", ":22: a second row of case 3;"},
        std::pair{"foreign.csv", ":12: case 11 is not this run's: the row has "}}) {
    SCOPED_TRACE(report);
    const Outcome resumed = Run(options + QStringList{"--resume", Path(report)});
    EXPECT_EQ(resumed.exit_code, 2);
    EXPECT_NE(resumed.err.find(": " + Path(report).toStdString() + trouble), std::string::npos)
        << resumed.err;
  }

  // A shard's manifest over the rows of a shard of another seed.
  for (const char* shard : {"1/2", "2/2"}) {
    const QString name = QString("shard-%1.csv").arg(shard[0]);
    ASSERT_EQ(Run(options + QStringList{"--shard", shard, "--report", Path(name)}).exit_code, 0);
  }
  ASSERT_EQ(
      Run({"--cases", "40", "--seed", "6", "--shard", "2/2", "--report", Path("b2.csv")}).exit_code,
      0);
  write("mixed-2.csv", lines("b2.csv"), "shard-2.csv.json");
  const Outcome mixed =
      Check({"merge", Path("shard-1.csv"), Path("mixed-2.csv"), "--report", Path("all.csv")});
  EXPECT_EQ(mixed.exit_code, 2);
  EXPECT_NE(mixed.err.find("merge: " + Path("mixed-2.csv").toStdString() +
                           ":2: case 2 is not this run's"),
            std::string::npos)
      << mixed.err;

  // Shards of a vector file merge whatever seed each drew.
  QFile vectors(Path("cases.txt"));
  ASSERT_TRUE(vectors.open(QIODevice::WriteOnly));
  vectors.write("3F800000+40000000\n3F800000*40000000\n40400000-3F800000\n7F800000/7F800000\n");
  vectors.close();
  for (const char* shard : {"1/2", "2/2"}) {
    const QString name = QString("vectors-%1.csv").arg(shard[0]);
    ASSERT_EQ(
        Run({"--vectors", Path("cases.txt"), "--shard", shard, "--report", Path(name)}).exit_code,
        0);
  }
  const Outcome joined = Check(
      {"merge", Path("vectors-1.csv"), Path("vectors-2.csv"), "--report", Path("vectors.csv")});
  EXPECT_EQ(joined.exit_code, 0) << joined.err;
  EXPECT_EQ(Rows("vectors.csv").size(), 4u);

  // A port longer than a row can hold is refused before anything starts.
  const Outcome long_port =
      Check({"run", "--port", "exec:" + QString(70'000, 'x'), "--cases", "1"});
  EXPECT_EQ(long_port.exit_code, 2);
  EXPECT_EQ(long_port.err.substr(0, long_port.err.find('\n')),
            "fpu-check: --port: 70005 bytes, more than the 4096 every row of the report can "
            "hold; put a long exec: command in a script");
}

// When one of three units dies, the other two finish its cases, and the summary says
// which cases moved from which port.
TEST_F(LongRunTest, LostUnitsCasesMoveToTheOthers) {
  std::vector<std::unique_ptr<StandInPty>> units;
  QStringList ports;
  for (int i = 0; i < 3; ++i) {
    units.push_back(std::make_unique<StandInPty>(
        std::vector<std::string>{"--line-end", "lf", "--delay-ms", "2"}));
    ports << "--port" << QString::fromStdString(units.back()->path());
  }
  QProcess run;
  ASSERT_TRUE(
      test_support::StartProgram(run, FPW_CHECK,
                                 QStringList{"run", "--line-end", "lf", "--cases", "600", "--seed",
                                             "3", "--in-flight", "4", "--report", Path("run.csv")} +
                                     ports));
  WaitForRows("run.csv", 60);
  units[1]->Terminate();
  const test_support::ProgramOutcome outcome = test_support::FinishProgram(run);
  ASSERT_TRUE(outcome.finished);
  const std::string& err = outcome.err;
  EXPECT_EQ(outcome.exit_code, 2) << err;
  const std::string lost = units[1]->path();
  EXPECT_NE(err.find("fpu-check: link lost on " + lost), std::string::npos) << err;
  EXPECT_NE(err.find(" cases of " + lost + " moved to the other ports: "), std::string::npos)
      << err;
  const Verdicts rows = Rows("run.csv");
  ASSERT_EQ(rows.size(), 600u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(std::get<0>(rows[i]), i + 1);
    EXPECT_FALSE(IsFailure(std::get<4>(rows[i])));
  }
}

// Ports hand their rows to the run's explanation in batches that may wait for one
// another; in the end each row counts once, as when the report is explained afresh.
TEST_F(LongRunTest, SeveralPortsExplainEveryRowOnce) {
  const Outcome run = Run({"--generator", "level1", "--ops", "+*", "--seed", "1", "--in-flight",
                           "64", "--report", Path("run.csv")},
                          4, {"--fault", "mul-ties-to-zero"});
  ASSERT_EQ(run.exit_code, 1) << run.err;
  const Outcome explain = Check({"explain", Path("run.csv")});
  ASSERT_EQ(explain.exit_code, 0) << explain.err;
  // The top statement counts its failures and the cases that share its features.
  const std::size_t top = explain.out.find("1. ");
  ASSERT_NE(top, std::string::npos) << explain.out;
  const std::string statement = explain.out.substr(top, explain.out.find('\n', top) - top);
  EXPECT_NE(run.err.find("  " + statement + "\n"), std::string::npos)
      << "explained afresh: " << statement << "\nthe run's summary:\n"
      << run.err;
}

// The report is plain CSV from its first line: Python's csv module reads its header and
// rows with no options.
TEST_F(LongRunTest, ReportOpensInPythonsCsvModule) {
  ASSERT_EQ(Run({"--cases", "20", "--seed", "2", "--report", Path("run.csv")}).exit_code, 0);
  const test_support::ProgramOutcome python = test_support::RunProgram(
      "python3", {"-c",
                  "import csv, sys\n"
                  "rows = list(csv.DictReader(open(sys.argv[1], newline='')))\n"
                  "print(len(rows), rows[0]['case'], ','.join(rows[0]))",
                  Path("run.csv")});
  ASSERT_TRUE(python.finished);
  EXPECT_EQ(python.out,
            "20 1 case,port,a,op,b,c,expected,got,verdict,ulps,tries,answer,rounding,"
            "expected_flags,got_flags,source\n")
      << python.err;
}

// A unit behind a telnet server, or at the wrong baud rate, answers bytes that are no
// UTF-8 (IAC is 0xFF), here around an "ok" that makes the line a garbled answer. The CSV stays
// UTF-8 that Python's csv module reads strictly, each such byte written \xHH, and fpu-check reads
// the bytes back (explain shows the rows).
TEST_F(LongRunTest, RawBytesKeepTheReportUtf8) {
  const QString report = Path("run.csv");
  const Outcome run = Check(
      {"run", "--port", R"(exec:sh -c 'while read l; do printf "\377\373\001ok\\\\\351\n"; done')",
       "--cases", "5", "--seed", "3", "--line-end", "lf", "--report", report, "--junit",
       Path("run.xml"), "--timeout", "100"});
  ASSERT_EQ(run.exit_code, 1) << run.err;
  const test_support::ProgramOutcome python = test_support::RunProgram(
      "python3", {"-c",
                  "import csv, sys\n"
                  "rows = list(csv.DictReader(open(sys.argv[1], encoding='utf-8', "
                  "errors='strict', newline='')))\n"
                  "print(len(rows), {r['answer'] for r in rows}, {r['verdict'] for r in rows})",
                  report});
  ASSERT_TRUE(python.finished);
  EXPECT_EQ(python.out, R"(5 {'\\xFF\\xFB\\x01ok\\\\\\xE9'} {'garbled'})"
                        "\n")
      << python.err;
  const Outcome merged = Check({"merge", report, "--report", Path("merged.csv")});
  EXPECT_EQ(merged.exit_code, 1) << merged.err;
  QFile original(report);
  QFile copy(Path("merged.csv"));
  ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll().count(R"(\xFF\xFB\x01ok\\\xE9)"), 5);
  // The JUnit report carries the same text.
  QFile junit(Path("run.xml"));
  ASSERT_TRUE(junit.open(QIODevice::ReadOnly));
  EXPECT_TRUE(junit.readAll().contains(R"(\xFF\xFB\x01ok\\\xE9)"));
}

// A report named .gz is gzip, and every reader takes it: explain, map, merge (into a
// gzip report too), --vectors, and --resume after a kill that tore its end.
TEST_F(LongRunTest, GzipReportsRoundTrip) {
  const QStringList options = {"--cases", "3000", "--seed", "21"};
  ASSERT_EQ(Run(options + QStringList{"--report", Path("plain.csv")}).exit_code, 0);
  const QString report = Path("run.csv.gz");
  {
    StandInPty slow({"--line-end", "lf", "--delay-ms", "1"});
    QProcess run;
    ASSERT_TRUE(test_support::StartProgram(
        run, FPW_CHECK,
        QStringList{"run", "--line-end", "lf", "--port", QString::fromStdString(slow.path()),
                    "--report", report} +
            options));
    QThread::msleep(700);
    ::kill(static_cast<pid_t>(run.processId()), SIGKILL);
    test_support::FinishProgram(run);
  }
  const auto gunzipped = [&](const QString& name) {
    const test_support::ProgramOutcome gzip = test_support::RunProgram("gzip", {"-dc", Path(name)});
    EXPECT_TRUE(gzip.finished);
    const ReportReadResult read = ReadReport(gzip.out);
    EXPECT_FALSE(read.error) << read.error->message;
    return read.results.size();
  };
  const std::size_t cut = gunzipped("run.csv.gz");
  ASSERT_GT(cut, 0u);
  ASSERT_LT(cut, 3000u);
  const Outcome resumed = Run(options + QStringList{"--resume", report});
  ASSERT_EQ(resumed.exit_code, 0) << resumed.err;
  EXPECT_EQ(gunzipped("run.csv.gz"), 3000u);

  const Outcome explained = Check({"explain", report});
  EXPECT_EQ(explained.exit_code, 0) << explained.err;
  EXPECT_NE(explained.out.find(" in 3000 rows"), std::string::npos) << explained.out;
  EXPECT_EQ(Check({"map", report, "--html", Path("map.html")}).exit_code, 0);
  const Outcome merged = Check({"merge", report, "--report", Path("merged.csv.gz")});
  EXPECT_EQ(merged.exit_code, 0) << merged.err;
  EXPECT_EQ(gunzipped("merged.csv.gz"), 3000u);
  const Outcome replayed = Run({"--vectors", Path("merged.csv.gz"), "--report", Path("again.csv")});
  EXPECT_EQ(replayed.exit_code, 0) << replayed.err;
  EXPECT_EQ(Rows("again.csv"), Rows("plain.csv"));
}

// "-" is standard input or output wherever a file is taken: a vector file read once from
// a pipe, a JUnit report on stdout (once, at the end), a merged report on stdout. Where it
// cannot work it is refused: two outputs on stdout, a --resume of stdout.
TEST_F(LongRunTest, DashIsStandardInputOrOutput) {
  const auto run_with_input = [&](const QStringList& arguments, const QByteArray& input) {
    StandInPty unit({"--line-end", "lf"});
    QProcess process;
    EXPECT_TRUE(test_support::StartProgram(
        process, FPW_CHECK,
        QStringList{"run", "--line-end", "lf", "--port", QString::fromStdString(unit.path())} +
            arguments));
    process.write(input);
    process.closeWriteChannel();
    test_support::ProgramOutcome outcome = test_support::FinishProgram(process);
    EXPECT_TRUE(outcome.finished);
    return Outcome{outcome.exit_code, std::move(outcome.out), std::move(outcome.err)};
  };
  const QByteArray cases = "3F800000+40000000\n3F800000*40000000\n40400000-3F800000\n";
  const Outcome piped = run_with_input({"--vectors", "-", "--report", "-"}, cases);
  EXPECT_EQ(piped.exit_code, 0) << piped.err;
  EXPECT_EQ(ReadReport(piped.out).results.size(), 3u) << piped.out;
  const Outcome junit =
      run_with_input({"--vectors", "-", "--report", Path("run.csv"), "--junit", "-"}, cases);
  EXPECT_EQ(junit.exit_code, 0) << junit.err;
  EXPECT_EQ(QString::fromStdString(junit.out).count("<testsuites>"), 1) << junit.out;
  EXPECT_FALSE(QFile::exists(Path("-")));

  const Outcome merged = Check({"merge", Path("run.csv"), "--report", "-"});
  EXPECT_EQ(merged.exit_code, 0) << merged.err;
  EXPECT_EQ(ReadReport(merged.out).results.size(), 3u) << merged.out;
  EXPECT_FALSE(QFile::exists(Path("-.json")) || QFile::exists("-.json"));

  for (const auto& [arguments, message] :
       {std::pair{QStringList{"run", "--port", "p", "--report", "-", "--junit", "-"},
                  "fpu-check: --report '-' and --junit '-' are both standard output"},
        std::pair{QStringList{"run", "--port", "p", "--resume", "-"},
                  "fpu-check: --resume: a report on standard output has no manifest to resume "
                  "from"}}) {
    const Outcome refused = Check(arguments);
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_EQ(refused.err.substr(0, refused.err.find('\n')), message);
  }
}

// On a terminal the progress line is redrawn; a terminal of TERM=dumb gets it redrawn with
// carriage returns and blanks, never an escape code.
TEST_F(LongRunTest, DumbTerminalGetsNoEscapeCodes) {
  for (const char* term : {"xterm", "dumb"}) {
    SCOPED_TRACE(term);
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);
    StandInPty slow({"--line-end", "lf", "--delay-ms", "2"});
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TERM", term);
    run.setProcessEnvironment(environment);
    run.setChildProcessModifier([terminal] {
      const int fd = ::open(terminal.c_str(), O_RDWR | O_NOCTTY);
      if (fd >= 0) ::dup2(fd, STDERR_FILENO);
    });
    ASSERT_TRUE(
        test_support::StartProgram(run, FPW_CHECK,
                                   {"run", "--line-end", "lf", "--port",
                                    QString::fromStdString(slow.path()), "--cases", "300"}));
    std::string shown;
    while (run.state() != QProcess::NotRunning || shown.find("rate ") == std::string::npos) {
      const std::string more =
          test_support::ReadBytes(master, 4096, std::chrono::milliseconds(2000));
      if (more.empty()) break;
      shown += more;
      run.waitForFinished(0);
    }
    const test_support::ProgramOutcome outcome = test_support::FinishProgram(run);
    ::close(master);
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_NE(shown.find(" cases/s"), std::string::npos) << shown;
    EXPECT_EQ(shown.find('\033') != std::string::npos, std::string_view(term) != "dumb") << shown;
  }
}

// One command for a job a scheduler may start again: a new run the first time, then a
// resumed one, and once finished a run with nothing left to send.
TEST_F(LongRunTest, ResumeOrStart) {
  const QStringList options = {"--cases",           "400",          "--seed", "13",
                               "--resume-or-start", Path("run.csv")};
  {
    StandInPty slow({"--line-end", "lf", "--delay-ms", "3"});
    QProcess run;
    ASSERT_TRUE(test_support::StartProgram(
        run, FPW_CHECK,
        QStringList{"run", "--line-end", "lf", "--port", QString::fromStdString(slow.path())} +
            options));
    WaitForRows("run.csv", 50);
    ::kill(static_cast<pid_t>(run.processId()), SIGKILL);
    test_support::FinishProgram(run);
  }
  const Outcome resumed = Run(options);
  EXPECT_EQ(resumed.exit_code, 0) << resumed.err;
  EXPECT_NE(resumed.err.find(" of them from the report"), std::string::npos) << resumed.err;
  EXPECT_EQ(Rows("run.csv").size(), 400u);
  const Outcome again = Run(options);
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_NE(again.err.find("400 cases on 1 port in "), std::string::npos) << again.err;
  EXPECT_NE(again.err.find(", 400 of them from the report"), std::string::npos) << again.err;
}

// The README's recipe for four units with GNU parallel, run by bash as written, on four
// stand-ins behind the names it gives the ports (symlinks in place of /dev/ttyUSB0 to 3)
// and cut to the first 400 cases of level 2: the shards and their merge end with the rows
// of one unsharded run and its other reports.
TEST_F(LongRunTest, ReadmeParallelRecipe) {
  if (QStandardPaths::findExecutable("parallel").isEmpty()) {
    GTEST_SKIP() << "GNU parallel is missing (scripts/install-deps.sh installs it)";
  }
  QFile readme(FPW_README);
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly)) << FPW_README;
  const QString text = QString::fromUtf8(readme.readAll());
  const qsizetype start = text.indexOf("# Four units on one machine");
  ASSERT_GE(start, 0) << "no recipe for GNU parallel in " << FPW_README;
  QString recipe = text.mid(start, text.indexOf("\n\n", start) - start);
  ASSERT_TRUE(recipe.contains("/dev/ttyUSB{}") && recipe.contains("--generator level2 "))
      << recipe.toStdString();
  recipe.replace("/dev/ttyUSB", Path("ttyUSB"))
      .replace("--generator level2 ", "--generator level2 --cases 400 ");
  std::vector<std::unique_ptr<StandInPty>> units;
  for (int i = 0; i < 4; ++i) {
    units.push_back(std::make_unique<StandInPty>(std::vector<std::string>{}));
    ASSERT_TRUE(QFile::link(QString::fromStdString(units.back()->path()),
                            Path(QString("ttyUSB%1").arg(i))));
  }
  QProcess shell;
  shell.setWorkingDirectory(dir_.path());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("PATH", QFileInfo(FPW_CHECK).absolutePath() + ":" + environment.value("PATH"));
  shell.setProcessEnvironment(environment);
  shell.start("bash", {"-c", recipe});
  ASSERT_TRUE(shell.waitForFinished(60'000)) << recipe.toStdString();
  const std::string err = shell.readAllStandardError().toStdString();
  EXPECT_EQ(shell.exitCode(), 0) << err;
  EXPECT_NE(err.find("fpu-check: merged 400 cases of 4 reports into level2.csv"), std::string::npos)
      << err;
  const Outcome whole = Run(
      {"--generator", "level2", "--cases", "400", "--seed", "7", "--report", Path("whole.csv")});
  ASSERT_EQ(whole.exit_code, 0) << whole.err;
  EXPECT_EQ(Rows("level2.csv"), Rows("whole.csv"));
  EXPECT_GT(QFileInfo(Path("level2.xml")).size(), 0);
  EXPECT_GT(QFileInfo(Path("level2.html")).size(), 0);
}

// The lock is on the device: while one run has a port open, another cannot open it under
// a second name. Within one run the two names are one file, a usage error.
TEST_F(LongRunTest, SymlinkedPortOpenedTwice) {
  StandInPty unit({"--line-end", "lf", "--baud", "9600"});
  const QString unit_path = QString::fromStdString(unit.path());
  ASSERT_TRUE(QFile::link(unit_path, Path("unit-link")));
  const Outcome same_run = Check({"run", "--port", unit_path, "--port", Path("unit-link"),
                                  "--cases", "5", "--line-end", "lf"});
  EXPECT_EQ(same_run.exit_code, 2);
  EXPECT_NE(same_run.err.find("are the same file"), std::string::npos) << same_run.err;

  QProcess first;
  ASSERT_TRUE(test_support::StartProgram(
      first, FPW_CHECK, {"run", "--port", unit_path, "--cases", "100000", "--line-end", "lf"}));
  QThread::msleep(500);
  // By another name and by the same name alike.
  const Outcome second =
      Check({"run", "--port", Path("unit-link"), "--cases", "5", "--line-end", "lf"});
  const Outcome third = Check({"run", "--port", unit_path, "--cases", "5", "--line-end", "lf"});
  first.kill();
  test_support::FinishProgram(first);
  EXPECT_EQ(second.exit_code, 2);
  EXPECT_EQ(second.err, "fpu-check: cannot open " + Path("unit-link").toStdString() +
                            ": the device is in use by another process\n");
  EXPECT_EQ(third.exit_code, 2);
  EXPECT_EQ(third.err, "fpu-check: cannot open " + unit_path.toStdString() +
                           ": the device is in use by another process\n");
}

}  // namespace
}  // namespace fpw

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
