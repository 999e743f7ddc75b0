#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "check/report/CsvReport.h"
#include "check/report/ReportReader.h"

namespace fpw {
namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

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

  CaseResult silent;
  silent.number = 12;
  silent.port = "p";
  silent.test_case = OperationCase{Operation::kDivide, {0x00000000, 0xFFFFFFFF, 0}};
  silent.verdict = Verdict::kNoAnswer;
  EXPECT_EQ(CsvRow(silent), "12,p,00000000,/,FFFFFFFF,,,,no-answer,,1,\"\",near_even,,,\"\"");

  // A zero of the wrong sign is at distance 0, and fails.
  CaseResult wrong_sign = failed;
  wrong_sign.expected = 0x00000000;
  wrong_sign.got = 0x80000000;
  wrong_sign.ulps = 0;
  wrong_sign.answer = "80000000";
  EXPECT_EQ(CsvRow(wrong_sign),
            "7,/dev/ttyUSB0,3F800000,+,40000000,,00000000,80000000,fail,sign,1,\"80000000\","
            "near_even,,,\"\"");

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
  CsvReport report;
  std::string error;
  EXPECT_FALSE(report.Open("/dev/full", error));
  EXPECT_EQ(error, "No space left on device");
}

// A resumed run adds its rows after the last whole one: what a crash left of a row goes.
TEST(CsvReport, AppendDropsACutRow) {
  const std::string path = ::testing::TempDir() + "/append.csv";
  for (const std::string tail : {"", "2,p,3F80"}) {
    SCOPED_TRACE(tail);
    std::string error;
    {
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

}  // namespace
}  // namespace fpw
