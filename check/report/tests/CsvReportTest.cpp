/*
 * Pins down the text of the CSV report, from single rows to whole files. The row test compares
 * CsvRow's output character by character for the verdicts that leave cells empty or need quotes.
 * The file tests write through CsvReport and read the result back with something else:
 * ReportReader after a resumed run, and Python's csv module and pandas for cells that look like
 * numbers or missing values. Each test builds its own cases and files, so none depends on another
 * having run.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "check/report/CsvReport.h"
#include "check/report/ReportReader.h"

namespace fpw {
namespace {

// Binary mode keeps the bytes as they are on disk, line ends included. A file that cannot be
// opened gives an empty string here, not a test failure.
std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The base case is 1 + 2 = 3 with an answer one bit pattern too high, 40400001 for 40400000, so
// its distance is 1. The empty cell after 40000000 is the third operand, which an addition does
// not have. The answer and the last cell, the source, are in quotes even when they are empty; the
// port gets them only when its text needs them.
TEST(CsvRow, FieldsAndQuoting) {
  CaseResult failed;
  failed.number = 7;
  failed.port = "/dev/ttyUSB0";
  failed.test_case = OperationCase{Operation::kAdd, {0x3F800000, 0x40000000, 0}};
  failed.expected = 0x40400000;
  failed.got = 0x40400001;
  failed.verdict = Verdict::kFail;
  failed.ulps = 1;
  failed.answer = "40400001";
  EXPECT_EQ(CsvRow(failed),
            "7,/dev/ttyUSB0,3F800000,+,40000000,,40400000,40400001,fail,1,1,\"40400001\","
            "near_even,,,\"\"");

  // A comma or a quote in the port forces quotes around the cell, and each quote inside is
  // doubled. With no value read, got and ulps are empty cells rather than zeros, which would pass
  // for results.
  CaseResult garbled = failed;
  garbled.port = "odd,\"name\"";
  garbled.got.reset();
  garbled.ulps.reset();
  garbled.verdict = Verdict::kGarbled;
  garbled.answer = "error: \"bad\", again";
  garbled.tries = 3;
  garbled.source = "runs/a,b.csv";
  EXPECT_EQ(CsvRow(garbled),
            "7,\"odd,\"\"name\"\"\",3F800000,+,40000000,,40400000,,garbled,,3,"
            "\"error: \"\"bad\"\", again\",near_even,,,\"runs/a,b.csv\"");

  // Neither expected nor got is set, so both cells are empty, while an operand of zero is still
  // written out as 00000000. The 1 before the answer is the default number of tries.
  CaseResult silent;
  silent.number = 12;
  silent.port = "p";
  silent.test_case = OperationCase{Operation::kDivide, {0x00000000, 0xFFFFFFFF, 0}};
  silent.verdict = Verdict::kNoAnswer;
  EXPECT_EQ(CsvRow(silent), "12,p,00000000,/,FFFFFFFF,,,,no-answer,,1,\"\",near_even,,,\"\"");

  // A zero of the wrong sign is at distance 0, and fails.
  CaseResult wrong_sign = failed;
  // The ulps cell says "sign" where the distance is 0, since a plain 0 beside the verdict fail
  // would read as a match.
  wrong_sign.expected = 0x00000000;
  wrong_sign.got = 0x80000000;
  wrong_sign.ulps = 0;
  wrong_sign.answer = "80000000";
  EXPECT_EQ(CsvRow(wrong_sign),
            "7,/dev/ttyUSB0,3F800000,+,40000000,,00000000,80000000,fail,sign,1,\"80000000\","
            "near_even,,,\"\"");

  // The distance is 0 here too, but expected and got are the same bits, so the cell stays 0 and
  // only the flags differ. They are written as two hex digits, 00 and 01; the rows above have no
  // flags and leave both cells empty.
  CaseResult wrong_flags = failed;
  wrong_flags.got = 0x40400000;
  wrong_flags.ulps = 0;
  wrong_flags.verdict = Verdict::kFlags;
  wrong_flags.answer = "= 40400000 01";
  wrong_flags.rounding = Rounding::kMinMag;
  wrong_flags.expected_flags = 0x00;
  wrong_flags.got_flags = 0x01;
  EXPECT_EQ(CsvRow(wrong_flags),
            "7,/dev/ttyUSB0,3F800000,+,40000000,,40400000,40400000,flags,0,1,\"= 40400000 01\","
            "minMag,00,01,\"\"");
}

// A report that cannot be written says why at once, not at the end of the run.
TEST(CsvReport, FullDevice) {
  // On Linux /dev/full can be opened, but every write to it fails for lack of space. Open can
  // therefore give this error only if it writes something out itself.
  CsvReport report;
  std::string error;
  EXPECT_FALSE(report.Open("/dev/full", error));
  EXPECT_EQ(error, "No space left on device");
}

// A resumed run adds its rows after the last whole one: what a crash left of a row goes.
TEST(CsvReport, AppendDropsACutRow) {
  const std::string path = ::testing::TempDir() + "/append.csv";
  // The empty tail is the ordinary resume, where nothing may be dropped; the other is a row cut in
  // its third cell, without a line end.
  for (const std::string tail : {"", "2,p,3F80"}) {
    SCOPED_TRACE(tail);
    std::string error;
    {
      // This report is never closed explicitly: its row must be in the file once the block ends,
      // before the tail is appended behind it.
      CsvReport report;
      ASSERT_TRUE(report.Open(path, error)) << error;
      CaseResult first;
      first.number = 1;
      ASSERT_TRUE(report.Write(first));
    }
    std::FILE* file = std::fopen(path.c_str(), "ab");
    std::fputs(tail.c_str(), file);
    std::fclose(file);
    {
      CsvReport report;
      ASSERT_TRUE(report.OpenToAppend(path, error)) << error;
      CaseResult second;
      second.number = 2;
      ASSERT_TRUE(report.Write(second));
      ASSERT_TRUE(report.Close(error)) << error;
    }
    const ReportReadResult read = ReadReport(ReadWhole(path));
    ASSERT_FALSE(read.error) << read.error->message;
    ASSERT_EQ(read.results.size(), 2u);
    EXPECT_EQ(read.results[1].number, 2u);
  }
}

// Cells that pandas would take for numbers or missing values unless told to read text:
// all-digit patterns, a pattern that reads as a float's exponent (1E000000), the flags
// 10, answers "NA", "nan" and empty, and bytes that are no UTF-8 (a telnet IAC). Read as
// the README says, pandas gives every cell as Python's csv module gives it.
TEST(CsvReport, PandasReadsEveryCellAsText) {
  // The system's interpreter, for which python3-pandas installs the module: a python3 found
  // first on the PATH (a virtual environment, pyenv) may not see it.
  const QString python_path = "/usr/bin/python3";
  // Without an interpreter the test fails, but without the pandas module it is only skipped.
  QProcess probe;
  probe.start(python_path, {"-c", "import pandas"});
  ASSERT_TRUE(probe.waitForFinished(30'000)) << "python3 is needed";
  if (probe.exitCode() != 0) {
    GTEST_SKIP() << "python3-pandas is missing (scripts/install-deps.sh installs it): "
                 << probe.readAllStandardError().toStdString();
  }

  const auto row = [](std::uint64_t number, OperationCase test_case,
                      std::optional<std::uint32_t> got, Verdict verdict, std::string answer) {
    CaseResult result;
    result.number = number;
    result.port = "/dev/ttyUSB0";
    result.test_case = test_case;
    // The expected value is fixed, not computed from the operands; a comparison expects 1, the
    // others 10000001.
    result.expected = test_case.operation == Operation::kLt ? 1u : 0x10000001u;
    result.got = got;
    result.verdict = verdict;
    // The distance is the difference of the bit patterns in 64 signed bits: 10000010 less 10000001
    // gives 15 for the second row. A comparison's 0 or 1 has no such distance.
    if (got && test_case.operation != Operation::kLt)
      result.ulps = static_cast<std::int64_t>(*got) - *result.expected;
    result.answer = std::move(answer);
    return result;
  };
  // The second answer is split into two literals because a hex escape takes in every hex digit
  // that follows, so \x01 would swallow the 10000010.
  std::vector<CaseResult> rows = {
      row(1, OperationCase{Operation::kAdd, {0x00000001, 0x10000000, 0}}, 0x10000001,
          Verdict::kPass, "10000001 10"),
      row(2, OperationCase{Operation::kMultiply, {0x1E000000, 0x00000010, 0}}, 0x10000010,
          Verdict::kFail,
          "\xFF\xFB\x01"
          "10000010 01\xE9"),
      row(3, {Operation::kLt, {0x00000001, 0x00000002, 0}}, 0, Verdict::kFail, "NA"),
      row(4, OperationCase{Operation::kSubtract, {0x00000001, 0x00000001, 0}}, std::nullopt,
          Verdict::kGarbled, "nan"),
      row(5, OperationCase{Operation::kDivide, {0x00000001, 0x00000001, 0}}, std::nullopt,
          Verdict::kNoAnswer, ""),
  };
  rows[0].expected_flags = rows[0].got_flags = 0x10;
  rows[1].expected_flags = 0x00;
  rows[1].got_flags = 0x01;
  QTemporaryDir dir;
  const std::string path = dir.filePath("run.csv").toStdString();
  std::string error;
  CsvReport report;
  ASSERT_TRUE(report.Open(path, error)) << error;
  for (const CaseResult& result : rows) ASSERT_TRUE(report.Write(result));
  ASSERT_TRUE(report.Close(error)) << error;

  QProcess python;
  // The strict UTF-8 decoding makes Python fail on a raw odd byte, so the report has to spell such
  // bytes out, as in \xFF.
  python.start(python_path, {"-c",
                             "import csv, sys\n"
                             "import pandas as pd\n"
                             "rows = list(csv.DictReader(open(sys.argv[1], encoding='utf-8', "
                             "errors='strict', newline='')))\n"
                             "frame = pd.read_csv(sys.argv[1], dtype=str, keep_default_na=False)\n"
                             "print(frame.to_dict('records') == rows)\n"
                             "for r in frame.to_dict('records'):\n"
                             "  print('|'.join(r[c] for c in ('a', 'b', 'expected', 'got', 'ulps', "
                             "'answer', 'expected_flags', 'got_flags')))\n",
                             QString::fromStdString(path)});
  ASSERT_TRUE(python.waitForFinished(60'000));
  // The first line says that pandas and the csv module agree on every cell; the rest shows the
  // cells themselves, so that both being wrong alike is noticed too.
  EXPECT_EQ(python.readAllStandardOutput().toStdString(),
            "True\n"
            "00000001|10000000|10000001|10000001|0|10000001 10|10|10\n"
            "1E000000|00000010|10000001|10000010|15|\\xFF\\xFB\\x0110000010 01\\xE9|00|01\n"
            "00000001|00000002|1|0||NA||\n"
            "00000001|00000001|10000001|||nan||\n"
            "00000001|00000001|10000001|||||\n")
      << python.readAllStandardError().toStdString();
}

}  // namespace
}  // namespace fpw
