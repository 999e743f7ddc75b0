#include <gtest/gtest.h>

#include <string>

#include "check/report/CsvReport.h"
#include "check/report/ReportReader.h"

namespace fpw {
namespace {

constexpr char kHeader[] = "case,port,a,op,b,expected,got,verdict,ulps,tries,answer\n";

TEST(ReadReport, EveryField) {
  const std::string text = std::string("# seed 7\n# reading workbench, rounding near_even\n") +
                           kHeader +
                           "12,\"COM3,x\",3F800000,-,40000000,BF800000,BF7FFFFF,close,-1,2,"
                           "\"= BF7FFFFF \"\"ok\"\"\"\r\n"
                           "13,COM3,3F800000,/,00000000,,,no-answer,,3,\n";
  const ReportReadResult read = ReadReport(text);
  ASSERT_FALSE(read.error) << read.error->message;
  EXPECT_EQ(read.report.comments,
            (std::vector<std::string>{"seed 7", "reading workbench, rounding near_even"}));
  ASSERT_EQ(read.report.results.size(), 2u);
  const CaseResult& close = read.report.results[0];
  EXPECT_EQ(close.number, 12u);
  EXPECT_EQ(close.port, "COM3,x");
  EXPECT_EQ(close.test_case, (TestCase{0x3F800000, '-', 0x40000000}));
  EXPECT_EQ(close.expected, 0xBF800000u);
  EXPECT_EQ(close.got, 0xBF7FFFFFu);
  EXPECT_EQ(close.verdict, Verdict::kClose);
  EXPECT_EQ(close.ulps, -1);
  EXPECT_EQ(close.answer, "= BF7FFFFF \"ok\"");
  EXPECT_EQ(close.tries, 2);
  const CaseResult& silent = read.report.results[1];
  EXPECT_EQ(silent.verdict, Verdict::kNoAnswer);
  EXPECT_FALSE(silent.expected || silent.got || silent.ulps);
  EXPECT_EQ(read.report.lines, (std::vector<std::uint64_t>{4, 5}));
}

// A report of today's header gives back every field CsvRow wrote, the flags among them.
TEST(ReadReport, RowsAsWritten) {
  CaseResult flags;
  flags.number = 3;
  flags.port = "tcp:lab:4000";
  flags.test_case = {0x3F800000, '/', 0x40400000};
  flags.expected = flags.got = 0x3EAAAAAB;
  flags.verdict = Verdict::kFlags;
  flags.ulps = 0;
  flags.answer = "= 3EAAAAAB 00";
  flags.rounding = Rounding::kMax;
  flags.expected_flags = 0x01;
  flags.got_flags = 0x00;
  CaseResult silent;
  silent.number = 4;
  silent.rounding = Rounding::kMin;
  const std::string text = "# c\n" + std::string(kReportHeader) + "\n" + CsvRow(flags) + "\n" +
                           CsvRow(silent) + "\n";
  const ReportReadResult read = ReadReport(text);
  ASSERT_FALSE(read.error) << read.error->message;
  EXPECT_EQ(read.report.results, (std::vector<CaseResult>{flags, silent}));
  EXPECT_TRUE(IsReport(text));

  const ReportReadResult bad = ReadReport(std::string(kReportHeader) + "\n" +
                                          "1,p,3F800000,+,40000000,,,no-answer,,1,\"\",max,1,\n");
  ASSERT_TRUE(bad.error);
  EXPECT_EQ(bad.error->message, "expected_flags '1' is neither empty nor 2 hex digits");
}

struct BadRow {
  const char* row;
  const char* message;
};

constexpr BadRow kBadRows[] = {
    {"1,p,3F800000,+,40000000,40400000,40400000,pass,0", "11 fields expected, 9 found"},
    {"x,p,3F800000,+,40000000,,,unchecked,,1,\"\"", "case number 'x' is not a number"},
    {"1,p,3F800000,%,40000000,,,unchecked,,1,\"\"", "operator '%' is none of + - * /"},
    {"1,p,3F800000,+,40000000,404,,fail,,1,\"\"",
     "expected '404' is neither empty nor 8 hex digits"},
    {"1,p,3F800000,+,40000000,,,wrong,,1,\"\"", "verdict 'wrong' is unknown"},
    {"1,p,3F800000,+,40000000,40400000,40400000,pass,zero,1,\"\"",
     "ulps 'zero' is neither a whole number nor sign"},
    {"1,p,3F800000,+,40000000,40400000,40400000,pass,0,0,\"\"", "tries '0' is not a count from 1"},
    {"1,p,3F800000,+,40000000,,,garbled,,1,\"open", "a quoted field is not closed"},
};

TEST(ReadReport, BadRowGivesItsLine) {
  for (const BadRow& c : kBadRows) {
    SCOPED_TRACE(c.row);
    const ReportReadResult read = ReadReport(std::string("# s\n") + kHeader + c.row + "\n");
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->line, 3u);
    EXPECT_EQ(read.error->message, c.message);
  }
}

// Reports from before the tries column read as sent once; a wrong-signed zero reads back.
TEST(ReadReport, OlderHeaderAndWrongSign) {
  const ReportReadResult read = ReadReport(
      "case,port,a,op,b,expected,got,verdict,ulps,answer\n"
      "1,p,3F800000,-,3F800000,00000000,80000000,fail,sign,\"80000000\"\n");
  ASSERT_FALSE(read.error) << read.error->message;
  ASSERT_EQ(read.report.results.size(), 1u);
  EXPECT_EQ(read.report.results[0].tries, 1);
  EXPECT_EQ(read.report.results[0].ulps, 0);
}

TEST(ReadReport, HeaderMissing) {
  EXPECT_FALSE(IsReport("# seed 1\n3F800000+40000000\n"));
  const ReportReadResult read = ReadReport("# seed 1\n3F800000+40000000\n");
  ASSERT_TRUE(read.error);
  EXPECT_EQ(read.error->line, 2u);
}

}  // namespace
}  // namespace fpw
