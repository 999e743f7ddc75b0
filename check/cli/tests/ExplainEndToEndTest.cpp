// fpu-check explain and shrink against the stand-in's seeded design faults: each fault is
// named by the top statement of a level 1 run, and shrinks to a case of few bits.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <bit>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/model/OperationCase.h"
#include "core/model/PatternFields.h"
#include "testing/ProgramRun.h"
#include "testing/StandInProcess.h"

namespace {

// A stand-in on a pseudo-terminal of its own, with arguments as fpu-check's are given.
class StandIn {
 public:
  explicit StandIn(const QStringList& arguments) : unit_(Strings(arguments)) {}
  QString path() const { return QString::fromStdString(unit_.path()); }

 private:
  static std::vector<std::string> Strings(const QStringList& arguments) {
    std::vector<std::string> strings;
    for (const QString& argument : arguments) strings.push_back(argument.toStdString());
    return strings;
  }

  fpw::test_support::StandInPty unit_;
};

struct Outcome {
  int exit_code = -1;
  QString out;
  QString err;
};

Outcome RunCheck(const QStringList& arguments) {
  // A failed finish is only recorded, since an ASSERT macro cannot be used in a function that
  // returns a value. The caller therefore goes on with whatever exit code and text came back, and
  // its own check of the exit code ends the test.
  const fpw::test_support::ProgramOutcome run = fpw::test_support::RunProgram(FPW_CHECK, arguments);
  EXPECT_TRUE(run.finished) << "fpu-check did not finish";
  return {run.exit_code, QString::fromStdString(run.out), QString::fromStdString(run.err)};
}

// The case of the last line of a shrink's chain ("  3F800000+33800000 -> ...").
std::optional<fpw::OperationCase> LastStep(const QString& chain) {
  const QStringList lines = chain.split('\n', Qt::SkipEmptyParts);
  // Calling last() on an empty list is not allowed, so a shrink that printed nothing gives no case
  // here and fails the caller's ASSERT_TRUE.
  if (lines.isEmpty()) return std::nullopt;
  // Trimming comes first, because the indent would count towards the 17 characters: 8 hex digits,
  // a one-character operator and 8 more digits. "  3F800000+33800000 -> ..." becomes
  // "3F800000+33800000". A named operation or a third operand does not fit this width.
  return fpw::ParseCaseLine(lines.last().trimmed().left(17).toStdString());
}

// This is the measure of a simple operand: 3F800000 has no fraction bits set and 3FC00000 has one,
// whatever the sign and exponent are.
int SetFractionBits(std::uint32_t pattern) { return std::popcount(fpw::Fraction(pattern)); }

// How fpu-check talks to a stand-in in the words dialect, which answers with its flags.
const QStringList kWordsDialect = {"--send",    "{op} {a} {b} {rm}",
                                   "--op-name", "+=ADD",
                                   "--op-name", "-=SUB",
                                   "--op-name", "*=MUL",
                                   "--op-name", "/=DIV",
                                   "--answer",  "^= (?<z>[0-9A-F]{8}) (?<flags>[0-9A-F]{2})$",
                                   "--rm-name", "near_even=RNE",
                                   "--rm-name", "near_maxMag=RMM",
                                   "--rm-name", "minMag=RTZ",
                                   "--rm-name", "min=RDN",
                                   "--rm-name", "max=RUP"};

struct FaultCase {
  const char* fault;
  const char* model;
  const char* rounding;
  const char* ops;
  std::set<QString> naming;  // the features that name the fault, one of them at the top
  bool words = false;        // the stand-in answers in the words dialect, with flags
};

// GoogleTest finds this by argument-dependent lookup and would otherwise print a struct without a
// stream operator as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.fault; }

class SeededFault : public testing::TestWithParam<FaultCase> {};

// The steps feed each other: the run writes the report, explain turns it into statements, and the
// example of the top statement is the case that shrink starts from. The ASSERTs stop the test
// where a later step would have nothing to work on.
TEST_P(SeededFault, TopStatementNamesItAndShrinkFindsFewBits) {
  const FaultCase& c = GetParam();
  QTemporaryDir dir;
  const QString report = dir.filePath("run.csv");
  const QStringList model = {"--model", c.model, "--rounding", c.rounding};
  const QStringList unit_arguments = QStringList{"--fault", c.fault} + model +
                                     (c.words ? QStringList{"--dialect", "words"} : QStringList());
  const QStringList dialect = c.words ? kWordsDialect : QStringList();
  {
    // This unit lives only for the run. Explain works from the report file alone, and shrink gets
    // a fresh unit below.
    StandIn unit(unit_arguments);
    ASSERT_FALSE(unit.path().isEmpty());
    // In lock-step: what is judged here is the explanation of the rows, not the placing of
    // lines, which the session's own tests and the behaviour tables cover.
    const Outcome run =
        RunCheck(QStringList{"run", "--port", unit.path(), "--generator", "level1", "--ops", c.ops,
                             "--seed", "1", "--in-flight", "1", "--report", report} +
                 model + dialect);
    ASSERT_EQ(run.exit_code, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("why it fails")) << run.err.toStdString();
  }

  // Explain exits with 0 although the report holds failures, whereas run and shrink exit with 1
  // when they find a failing case.
  const Outcome explain = RunCheck({"explain", report, "--json"});
  ASSERT_EQ(explain.exit_code, 0) << explain.err.toStdString();
  const QJsonObject root = QJsonDocument::fromJson(explain.out.toUtf8()).object();
  const QJsonArray statements = root["statements"].toArray();
  ASSERT_FALSE(statements.isEmpty()) << explain.out.toStdString();
  const QJsonObject top = statements[0].toObject();
  // A statement may name the fault in its feature, in the second feature joined to it, or in what
  // it says about the answer; one match is enough.
  EXPECT_TRUE(c.naming.count(top["feature"].toString()) || c.naming.count(top["and"].toString()) ||
              c.naming.count(top["answer"].toString()))
      << explain.out.toStdString();
  // The top statement must cover a strict majority, and integer division keeps that true for odd
  // counts: of 7 failures, 7 / 2 is 3, so at least 4 must be explained.
  EXPECT_GT(top["failures_explained"].toInteger(), root["failures"].toInteger() / 2);
  // The pattern the text gives beside the example.
  const Outcome lines = RunCheck({"explain", report});
  EXPECT_TRUE(lines.out.contains("simplest: " + top["example"].toString() + " (expected " +
                                 top["expected"].toString() + ")"))
      << lines.out.toStdString() << explain.out.toStdString();

  StandIn unit(unit_arguments);
  const Outcome shrink = RunCheck(
      QStringList{"shrink", "--port", unit.path(), top["example"].toString()} + model + dialect);
  // Exit code 1 means that the case still fails on the unit, which a chain of failing steps needs.
  ASSERT_EQ(shrink.exit_code, 1) << shrink.out.toStdString() << shrink.err.toStdString();
  const std::optional<fpw::OperationCase> simplest = LastStep(shrink.out);
  ASSERT_TRUE(simplest) << shrink.out.toStdString();
  // Two operands are enough to look at, since every fault in the suite is run with the operators +
  // - * / only.
  EXPECT_LE(SetFractionBits(simplest->operands[0]), 2) << shrink.out.toStdString();
  EXPECT_LE(SetFractionBits(simplest->operands[1]), 2) << shrink.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SeededFault,
    testing::Values(
        FaultCase{"mul-ties-to-zero", "workbench", "near_even", "+*", {"tie"}},
        FaultCase{
            "add-sticky-lost-beyond-24", "workbench", "near_even", "+-", {"gap:25", "gap:26+"}},
        FaultCase{"add-carry-lost", "workbench", "near_even", "+-", {"carry_out"}},
        FaultCase{"mul-flush-subnormal", "ieee", "near_even", "*", {"result_subnormal"}},
        FaultCase{"div-truncate", "workbench", "near_even", "*/", {"answer_is:truncated"}},
        FaultCase{"zero-sign-min", "ieee", "min", "+-", {"result_zero"}},
        FaultCase{"inexact-never", "ieee", "near_even", "+-*/", {"diff:flags"}, true}),
    [](const testing::TestParamInfo<FaultCase>& param) {
      // GoogleTest allows no hyphens in test names, so "mul-ties-to-zero" becomes "multiestozero".
      // Names must still differ once the hyphens are gone.
      std::string name = param.param.fault;
      std::erase(name, '-');
      return name;
    });

// In both dialects: a unit that answers with its flags gives them right too.
TEST(Explain, CleanRunGivesNoStatements) {
  for (const bool words : {false, true}) {
    SCOPED_TRACE(words ? "words" : "hex");
    QTemporaryDir dir;
    const QString report = dir.filePath("run.csv");
    {
      StandIn unit(QStringList{"--model", "ieee"} +
                   (words ? QStringList{"--dialect", "words"} : QStringList()));
      const Outcome run = RunCheck(QStringList{"run", "--port", unit.path(), "--model", "ieee",
                                               "--generator", "level1", "--cases", "20000",
                                               "--in-flight", "16", "--report", report} +
                                   (words ? kWordsDialect : QStringList()));
      ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
      EXPECT_FALSE(run.err.contains("why it fails"));
    }
    const Outcome explain = RunCheck({"explain", report, "--json"});
    ASSERT_EQ(explain.exit_code, 0) << explain.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(explain.out.toUtf8()).object();
    EXPECT_EQ(root["failures"].toInteger(), 0);
    EXPECT_TRUE(root["statements"].toArray().isEmpty());
  }
}

// Correct IEEE hardware checked in the default reading fails on fields 0 and 255.
TEST(Explain, IeeeUnitInTheWorkbenchReadingGetsTheHint) {
  StandIn unit({"--model", "ieee"});
  // No --model is given, so the default reading applies. In IEEE 754, exponent field 0 holds zeros
  // and subnormals, and 255 holds infinities and NaNs.
  const Outcome run = RunCheck({"run", "--port", unit.path(), "--generator", "level1", "--cases",
                                "20000", "--in-flight", "16"});
  ASSERT_EQ(run.exit_code, 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("the unit may follow IEEE 754; try --model ieee"))
      << run.err.toStdString();
}

TEST(Explain, RunShrinksItsStatements) {
  StandIn unit({"--fault", "div-truncate"});
  const Outcome run =
      RunCheck({"run", "--port", unit.path(), "--generator", "level1", "--ops", "/", "--cases",
                "5000", "--in-flight", "16", "--shrink", "--shrink-cases", "300"});
  ASSERT_EQ(run.exit_code, 1) << run.err.toStdString();
  const qsizetype at = run.err.indexOf("shrink 1, after ");
  ASSERT_GE(at, 0) << run.err.toStdString();
  // section() drops the rest of the heading line, and LastStep then takes the last line of all
  // that follows. The chain must therefore end the error output; with several shrinks, the last
  // one is read.
  const std::optional<fpw::OperationCase> simplest = LastStep(run.err.mid(at).section('\n', 1));
  ASSERT_TRUE(simplest) << run.err.toStdString();
  EXPECT_EQ(simplest->operation, fpw::Operation::kDivide);
}

// A named operation shrinks on the unit too, over any link: every operand loses its bits
// while the answer, one pattern for every case, stays wrong.
TEST(Explain, ShrinkWorksOnEveryOperationOverAnyLink) {
  const QStringList unit_arguments = {"--model", "ieee", "--answer-constant", "3F800000"};
  StandIn unit(unit_arguments);
  // The arguments are joined with plain spaces, so none of them may contain one. They match those
  // of the pseudo-terminal unit, so both links meet the same constant answer.
  const QString exec = "exec:" + QString(FPW_STANDIN) + " --stdio " + unit_arguments.join(' ');
  for (const QString& port : {unit.path(), exec}) {
    // The start is about 1.234 * 2 + 5.12 = 7.588, so the constant 3F800000, which is 1.0, is
    // wrong. Its operands have 15, 0 and 11 fraction bits set, so the first and third must really
    // shrink to meet the limit of 2.
    const Outcome shrink =
        RunCheck({"shrink", "--port", port, "--model", "ieee", "fma 3F9DF3B6 40000000 40A3D70A"});
    ASSERT_EQ(shrink.exit_code, 1) << shrink.out.toStdString() << shrink.err.toStdString();
    const QStringList lines = shrink.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3) << shrink.out.toStdString();
    // The case is cut at the arrow, not at a fixed width as in LastStep, because an operation's
    // name and operand count vary.
    const std::optional<fpw::OperationCase> simplest =
        fpw::ParseOperationLine(lines.last().trimmed().section(" -> ", 0, 0).toStdString());
    ASSERT_TRUE(simplest) << shrink.out.toStdString();
    EXPECT_EQ(simplest->operation, fpw::Operation::kFma);
    for (const std::uint32_t operand : simplest->operands) {
      EXPECT_LE(SetFractionBits(operand), 2) << shrink.out.toStdString();
    }
  }
}

TEST(Explain, ReportWithoutItsModelIsTrouble) {
  QTemporaryDir dir;
  const QString report = dir.filePath("bare.csv");
  QFile file(report);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The report has valid columns but no rows, and nothing is written beside it to tell the model.
  file.write("case,port,a,op,b,expected,got,verdict,ulps,answer\n");
  // Closing flushes the header to disk before the other process reads it.
  file.close();
  const Outcome explain = RunCheck({"explain", report});
  // Exit code 2 stands for trouble with the command itself, apart from 1 for failing cases.
  EXPECT_EQ(explain.exit_code, 2);
  EXPECT_TRUE(explain.err.startsWith("fpu-check: ")) << explain.err.toStdString();
}

}  // namespace

int main(int argc, char* argv[]) {
  // Qt expects its application object before processes are run, so it is made ahead of the tests
  // and outlives them.
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
