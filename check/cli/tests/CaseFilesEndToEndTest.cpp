// fpu-check's edge-weighted generators, vector files, reports read back and failure maps,
// end to end against fpu-standin on a real pseudo-terminal.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "check/report/ReportReader.h"
#include "core/model/HexWord.h"
#include "core/model/OperationCase.h"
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

class CaseFilesTest : public testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }

  void Write(const QString& name, const std::string& text) const {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
  }

  std::string Read(const QString& name) const {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }

  static Outcome Check(const QStringList& arguments) {
    test_support::ProgramOutcome run = test_support::RunProgram(FPW_CHECK, arguments);
    EXPECT_TRUE(run.finished) << "fpu-check did not finish";
    return {run.exit_code, std::move(run.out), std::move(run.err)};
  }

  // A run against `standin` in the ieee reading, its report in report.csv.
  Outcome Run(const StandInPty& standin, const QStringList& arguments) const {
    return Check(QStringList{"run", "--port", QString::fromStdString(standin.path()), "--model",
                             "ieee", "--line-end", "lf", "--report", Path("report.csv")} +
                 arguments);
  }

  std::vector<CaseResult> ReportRows() const {
    const ReportReadResult read = ReadReport(Read("report.csv"));
    EXPECT_FALSE(read.error) << read.error->message;
    return read.results;
  }

  QTemporaryDir dir_;
};

// The vectors command prints exactly the cases and expected patterns a run sends and
// judges, so that a simulation test bench and a run over the line check the same thing.
TEST_F(CaseFilesTest, LevelOneRunMatchesItsVectors) {
  const QStringList choice = {"--generator", "level1", "--ops", "+/",      "--cases",
                              "300",         "--seed", "9",     "--model", "ieee"};
  const Outcome vectors = Check(QStringList{"vectors"} + choice);
  ASSERT_EQ(vectors.exit_code, 0) << vectors.err;
  StandInPty standin({"--model", "ieee"});
  ASSERT_FALSE(standin.path().empty());
  const Outcome run =
      Run(standin, {"--generator", "level1", "--ops", "+/", "--cases", "300", "--seed", "9"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("generator=level1"), std::string::npos) << run.err;

  std::string from_report;
  for (const CaseResult& row : ReportRows()) {
    from_report += FormatOperationLine(row.test_case);
    if (row.expected) from_report += " " + FormatHexWord(*row.expected);
    from_report += "\n";
  }
  EXPECT_EQ(from_report, vectors.out);
}

// What `vectors` writes, in either format, runs back through --vectors and --expected file:
// a sound unit passes every case, judged by the file's own results and flags.
TEST_F(CaseFilesTest, VectorsRunBackAgainstTheirOwnResults) {
  for (const char* format : {"case", "testfloat"}) {
    SCOPED_TRACE(format);
    const Outcome vectors = Check({"vectors", "--generator", "level1", "--op", "/", "--model",
                                   "ieee", "--cases", "200", "--seed", "2", "--format", format});
    ASSERT_EQ(vectors.exit_code, 0) << vectors.err;
    EXPECT_EQ(std::count(vectors.out.begin(), vectors.out.end(), '\n'), 200);
    const std::size_t line_length = vectors.out.find('\n');
    EXPECT_EQ(line_length, std::string_view(format) == "case" ? 26u : 29u);
    Write("div.vec", vectors.out);

    StandInPty standin({"--model", "ieee"});
    ASSERT_FALSE(standin.path().empty());
    const Outcome run =
        Run(standin, {"--vectors", Path("div.vec"), "--op", "/", "--expected", "file"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(ReportRows().size(), 200u);
  }
}

// A vector file of each operation's layout, its operands alone or with a result, gets
// TestFloat's lines with the model's result and flags, worked out here by hand.
TEST_F(CaseFilesTest, VectorsOfEachLayout) {
  struct Layout {
    const char* op;
    const char* file;
    const char* out;
    QStringList options = {};  // the unit's choices
  };
  const Layout layouts[] = {
      {"sqrt", "40800000\nBF800000 00000000 00\n", "40800000 40000000 00\nBF800000 7FC00000 10\n"},
      {"i2f", "FFFFFFFF\n7FFFFFFF\n", "FFFFFFFF BF800000 00\n7FFFFFFF 4F000000 01\n"},
      {"f2i", "C0200000\n7FC00000\n", "C0200000 FFFFFFFE 01\n7FC00000 7FFFFFFF 10\n"},
      // 5 rem 2: the quotient 2.5 is halfway, and rounds to the even 2.
      {"rem", "40A00000 40000000\n", "40A00000 40000000 3F800000 00\n"},
      {"lt", "3F800000 40000000 0 00\n7FC00000 3F800000\n",
       "3F800000 40000000 1 00\n7FC00000 3F800000 0 10\n"},
      {"fma", "3F800000 40000000 40400000\n", "3F800000 40000000 40400000 40A00000 00\n"},
      // An x86 unit's NaNs, min and max; nearbyint; f2i without inexact; odd to -1.
      {"sqrt",
       "BF800000\nFFA00005\n",
       "BF800000 FFC00000 10\nFFA00005 FFE00005 10\n",
       {"--platform", "x86"}},
      {"min",
       "00000000 80000000\n7FC00000 3F800000\n",
       "00000000 80000000 80000000 00\n7FC00000 3F800000 3F800000 10\n",
       {"--platform", "x86"}},
      {"nearbyint",
       "3FC00000\n7F800001\n",
       "3FC00000 40000000 00\n7F800001 7FC00001 10\n",
       {"--platform", "arm"}},
      {"f2i", "3FC00000\n", "3FC00000 00000002 00\n", {"--no-exact"}},
      {"f2u", "BE800000\n", "BE800000 00000000 10\n", {"--rounding", "odd"}},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.op);
    Write("layout.vec", layout.file);
    const Outcome vectors =
        Check(QStringList{"vectors", "--vectors", Path("layout.vec"), "--op", layout.op, "--model",
                          "ieee", "--format", "testfloat"} +
              layout.options);
    EXPECT_EQ(vectors.exit_code, 0) << vectors.err;
    EXPECT_EQ(vectors.out, layout.out);
  }
}

// Every operand in increasing order, or in the order of a seed, the same for the same seed.
TEST_F(CaseFilesTest, ExhaustiveOperands) {
  const QStringList sqrt = {"vectors", "--generator", "exhaustive", "--op", "sqrt",
                            "--model", "ieee",        "--cases",    "3"};
  const Outcome in_order = Check(sqrt);
  EXPECT_EQ(in_order.exit_code, 0) << in_order.err;
  EXPECT_EQ(in_order.out,
            "sqrt 00000000 00000000\nsqrt 00000001 1A3504F3\nsqrt 00000002 1A800000\n");
  EXPECT_EQ(in_order.err, "");
  const Outcome seeded = Check(sqrt + QStringList{"--seed", "3"});
  EXPECT_EQ(seeded.exit_code, 0) << seeded.err;
  EXPECT_NE(seeded.out, in_order.out);
  EXPECT_EQ(Check(sqrt + QStringList{"--seed", "3"}).out, seeded.out);
}

// A line of another operation's layout is refused with its line number.
TEST_F(CaseFilesTest, VectorLineOfTheWrongLayout) {
  Write("fma.vec", "40800000\n3F800000 40000000 40A00000 00\n");
  const Outcome vectors =
      Check({"vectors", "--vectors", Path("fma.vec"), "--op", "sqrt", "--model", "ieee"});
  EXPECT_EQ(vectors.exit_code, 2);
  EXPECT_EQ(vectors.err, "fpu-check: " + Path("fma.vec").toStdString() +
                             ":2: 4 fields: a line of sqrt is A [Z FF], or a case line\n");
}

// Cases that a dropped answer puts out of step run again, and are judged again against the
// file's results, not the model's: every result in this file is wrong (one ulp off, or a
// zero for a NaN, since any NaN answers a NaN), so no case may pass however often it runs.
TEST_F(CaseFilesTest, RerunsKeepTheFileResults) {
  const Outcome vectors = Check({"vectors", "--generator", "level1", "--op", "+", "--model", "ieee",
                                 "--cases", "30", "--seed", "3"});
  ASSERT_EQ(vectors.exit_code, 0) << vectors.err;
  std::string shifted;
  for (std::size_t start = 0; start < vectors.out.size();) {
    const std::size_t end = vectors.out.find('\n', start);
    const std::string line = vectors.out.substr(start, end - start);
    const std::uint32_t expected = *ParseHexWord(line.substr(18), 8);
    const bool nan = (expected & 0x7F800000) == 0x7F800000 && (expected & 0x007FFFFF) != 0;
    // Wrong results no case of the file gives: a result of one case that another's
    // wrong result happened to equal would be that case's right answer, out of its place.
    shifted +=
        line.substr(0, 18) + FormatHexWord(nan ? 0x12345678u : expected ^ 0x80000000u) + "\n";
    start = end + 1;
  }
  Write("shifted.vec", shifted);
  StandInPty standin({"--model", "ieee", "--drop-every", "7"});
  ASSERT_FALSE(standin.path().empty());
  const Outcome run = Run(standin, {"--vectors", Path("shifted.vec"), "--expected", "file",
                                    "--in-flight", "8", "--timeout", "200"});
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_NE(run.err.find("run again"), std::string::npos) << run.err;
  const std::vector<CaseResult> rows = ReportRows();
  EXPECT_EQ(rows.size(), 30u);
  for (const CaseResult& row : rows) EXPECT_NE(row.verdict, Verdict::kPass) << row.number;
}

// Both line formats in one file; the TestFloat lines take --op. Judged by the model, the
// file's own wrong result on line 3 goes unnoticed; with --expected file it fails.
TEST_F(CaseFilesTest, VectorFileAndItsExpectedResults) {
  Write("cases.txt",
        "# hand-made\n"
        "3F800000+40000000\n"
        "3F800000 40000000 40400000 00\n"
        "40000000 40000000 40400001 00\n"
        "3F800000+3F800000 40000000\n");
  StandInPty standin({"--model", "ieee"});
  ASSERT_FALSE(standin.path().empty());
  const Outcome by_model = Run(standin, {"--vectors", Path("cases.txt"), "--op", "+"});
  EXPECT_EQ(by_model.exit_code, 0) << by_model.err;
  std::vector<CaseResult> rows = ReportRows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(FormatOperationLine(rows[2].test_case), "40000000+40000000");
  EXPECT_EQ(rows[2].expected, 0x40800000u);

  StandInPty second({"--model", "ieee"});  // a stand-in serves one client
  ASSERT_FALSE(second.path().empty());
  const Outcome by_file =
      Run(second, {"--vectors", Path("cases.txt"), "--op", "+", "--expected", "file"});
  EXPECT_EQ(by_file.exit_code, 1) << by_file.err;
  rows = ReportRows();
  ASSERT_EQ(rows.size(), 4u);
  const Verdict verdicts[] = {Verdict::kUnchecked, Verdict::kPass, Verdict::kFail, Verdict::kPass};
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].verdict, verdicts[i]) << i;
  EXPECT_EQ(rows[2].expected, 0x40400001u);
  EXPECT_EQ(rows[2].got, 0x40800000u);
}

// A bad line stops the run before the port is even opened: the unit receives nothing.
TEST_F(CaseFilesTest, BadLineSendsNothing) {
  Write("cases.txt", "3F800000+40000000\n3F800000+4000000\n");
  StandInPty standin({"--model", "ieee", "--record", Path("received.txt").toStdString()});
  ASSERT_FALSE(standin.path().empty());
  const Outcome outcome = Run(standin, {"--vectors", Path("cases.txt")});
  EXPECT_EQ(outcome.exit_code, 2);
  EXPECT_EQ(outcome.err, "fpu-check: " + Path("cases.txt").toStdString() +
                             ":2: '3F800000+4000000' is not a case: 8 hex digits, one of + - * "
                             "/, 8 hex digits\n");
  EXPECT_EQ(Read("received.txt"), "");
}

// The failures of one run, run again from its report on a sound unit; the map drawn
// during the run and the one drawn from the report show the same counts.
TEST_F(CaseFilesTest, ReportRoundTripAndMaps) {
  {
    StandInPty faulty({"--model", "ieee", "--wrong-every", "5"});
    ASSERT_FALSE(faulty.path().empty());
    const Outcome outcome =
        Run(faulty, {"--cases", "40", "--seed", "4", "--html", Path("run.html")});
    EXPECT_EQ(outcome.exit_code, 1) << outcome.err;
  }
  QFile::copy(Path("report.csv"), Path("first.csv"));
  QFile::copy(Path("report.csv.json"), Path("first.csv.json"));
  std::vector<std::pair<std::uint64_t, OperationCase>> failed;
  for (const CaseResult& row : ReportRows()) {
    if (row.verdict == Verdict::kFail) failed.emplace_back(row.number, row.test_case);
  }
  ASSERT_EQ(failed.size(), 8u);

  const Outcome map = Check({"map", Path("first.csv"), "--html", Path("map.html")});
  EXPECT_EQ(map.exit_code, 0) << map.err;
  const std::string totals = "<p id=\"totals\" data-cases=\"40\" data-failures=\"8\">";
  EXPECT_NE(Read("run.html").find(totals), std::string::npos);
  EXPECT_NE(Read("map.html").find(totals), std::string::npos);
  EXPECT_NE(Read("map.html").find("seed=4"), std::string::npos);

  StandInPty sound({"--model", "ieee"});
  ASSERT_FALSE(sound.path().empty());
  const Outcome again = Run(sound, {"--vectors", Path("first.csv"), "--only", "fail"});
  EXPECT_EQ(again.exit_code, 0) << again.err;
  // The rows run again keep their numbers and name the report they came from.
  std::vector<std::pair<std::uint64_t, OperationCase>> rerun;
  for (const CaseResult& row : ReportRows()) {
    rerun.emplace_back(row.number, row.test_case);
    EXPECT_EQ(row.source, Path("first.csv").toStdString());
  }
  EXPECT_EQ(rerun, failed);
  EXPECT_EQ(again.err.find("--seed"), std::string::npos) << again.err;
}

struct FileTroubleCase {
  const char* text;  // nothing: no file at all
  QStringList arguments;
  const char* message;  // after "fpu-check: FILE"
};

// A file that gives nothing to run is trouble, said with the file's name, before any
// port is opened.
TEST_F(CaseFilesTest, FileTrouble) {
  const FileTroubleCase cases[] = {
      {nullptr, {}, ": No such file or directory"},
      {"# nothing but a comment\n", {}, ": no cases"},
      {"3F800000+40000000\n",
       {"--only", "fail"},
       ": --only picks rows of a run's report, and this is none"},
  };
  for (const FileTroubleCase& c : cases) {
    SCOPED_TRACE(c.message);
    QFile::remove(Path("cases.txt"));
    if (c.text != nullptr) Write("cases.txt", c.text);
    const Outcome outcome = Check(
        QStringList{"run", "--port", "/nonexistent", "--vectors", Path("cases.txt")} + c.arguments);
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_EQ(outcome.err, "fpu-check: " + Path("cases.txt").toStdString() + c.message + "\n");
  }
}

}  // namespace
}  // namespace fpw

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
