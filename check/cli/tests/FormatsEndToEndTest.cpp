// fpu-check vectors --float and fpu-standin --float as separate programs: the stand-in's
// answers to the vectors' cases are the vectors' expected results, and expect says the same.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <string>
#include <vector>

#include "testing/ProgramRun.h"

namespace fpw {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// A vector line's case, all but its last word, and its expected result, the last.
std::string CaseOf(const std::string& line) { return line.substr(0, line.rfind(' ')); }
std::string ResultOf(const std::string& line) { return line.substr(line.rfind(' ') + 1); }

struct FormatRun {
  const char* format;
  QStringList vectors;  // after "vectors --float FORMAT"
  std::size_t cases;
};

TEST(FormatsEndToEnd, StandInAndExpectAgreeWithTheVectors) {
  const FormatRun runs[] = {
      {"f16", {"--op", "sqrt", "--generator", "exhaustive"}, 65536},
      {"f64", {"--ops", "+-*/", "--seed", "12", "--cases", "4000", "--rounding", "minMag"}, 4000},
      {"bf16", {"--ops", "fma,f2i64,lt,bf16_to_e5m2", "--seed", "3", "--cases", "2000"}, 2000},
      {"e4m3", {"--op", "e4m3_to_f16", "--generator", "exhaustive"}, 256},
  };
  for (const FormatRun& run : runs) {
    SCOPED_TRACE(run.format);
    const test_support::ProgramOutcome vectors = test_support::RunProgram(
        FPW_CHECK, QStringList{"vectors", "--float", run.format} + run.vectors);
    ASSERT_EQ(vectors.exit_code, 0) << vectors.err;
    const std::vector<std::string> lines = Lines(vectors.out);
    ASSERT_EQ(lines.size(), run.cases);

    // The stand-in in the same format and mode, the cases on its standard input.
    QStringList standin_arguments{"--float", run.format, "--line-end", "lf"};
    const qsizetype rounding = run.vectors.indexOf("--rounding");
    if (rounding >= 0) standin_arguments << "--rounding" << run.vectors[rounding + 1];
    QProcess standin;
    ASSERT_TRUE(test_support::StartProgram(standin, FPW_STANDIN, standin_arguments));
    std::string cases;
    for (const std::string& line : lines) cases += CaseOf(line) + '\n';
    standin.write(cases.data(), static_cast<qint64>(cases.size()));
    standin.closeWriteChannel();
    const test_support::ProgramOutcome answered = test_support::FinishProgram(standin);
    ASSERT_EQ(answered.exit_code, 0) << answered.err;
    const std::vector<std::string> answers = Lines(answered.out);
    ASSERT_EQ(answers.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      ASSERT_EQ(answers[i], ResultOf(lines[i])) << lines[i];
    }

    // expect on a sample of the cases: the same line, then the result's value.
    QStringList expect_arguments{"expect", "--float", run.format};
    if (rounding >= 0) expect_arguments << "--rounding" << run.vectors[rounding + 1];
    std::vector<std::string> sample;
    for (std::size_t i = 0; i < lines.size(); i += lines.size() / 50 + 1) {
      sample.push_back(lines[i]);
      expect_arguments << QString::fromStdString(CaseOf(lines[i]));
    }
    const test_support::ProgramOutcome expected =
        test_support::RunProgram(FPW_CHECK, expect_arguments);
    ASSERT_EQ(expected.exit_code, 0) << expected.err;
    const std::vector<std::string> expect_lines = Lines(expected.out);
    ASSERT_EQ(expect_lines.size(), sample.size());
    for (std::size_t i = 0; i < sample.size(); ++i) {
      EXPECT_EQ(CaseOf(expect_lines[i]), sample[i]);
    }
  }
}

// TestFloat's lines hold the same operands and result as the case lines, then the flags.
TEST(FormatsEndToEnd, TestFloatLinesAreTheCaseLinesWithFlags) {
  const QStringList arguments{"vectors", "--float", "f16",     "--op", "div",
                              "--seed",  "5",       "--cases", "300"};
  const test_support::ProgramOutcome cases = test_support::RunProgram(FPW_CHECK, arguments);
  const test_support::ProgramOutcome testfloat =
      test_support::RunProgram(FPW_CHECK, arguments + QStringList{"--format", "testfloat"});
  ASSERT_EQ(cases.exit_code, 0) << cases.err;
  ASSERT_EQ(testfloat.exit_code, 0) << testfloat.err;
  const std::vector<std::string> case_lines = Lines(cases.out);
  const std::vector<std::string> testfloat_lines = Lines(testfloat.out);
  ASSERT_EQ(case_lines.size(), 300u);
  ASSERT_EQ(testfloat_lines.size(), 300u);
  std::string flags_seen;
  for (std::size_t i = 0; i < case_lines.size(); ++i) {
    ASSERT_EQ("div " + CaseOf(testfloat_lines[i]), case_lines[i]);
    ASSERT_EQ(ResultOf(testfloat_lines[i]).size(), 2u);
    flags_seen += ResultOf(testfloat_lines[i]) + ' ';
  }
  // Random quotients are inexact (01) all but never.
  EXPECT_NE(flags_seen.find("01"), std::string::npos);
}

}  // namespace
}  // namespace fpw

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
