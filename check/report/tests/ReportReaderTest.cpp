#include <gtest/gtest.h>

#include <string>

#include "check/report/ReportReader.h"

namespace fpw {
namespace {

constexpr char kHeader[] = "case,port,a,op,b,expected,got,verdict,ulps,answer,source\n";

TEST(ReadReport, EveryField) {
  const std::string text = std::string(kHeader) +
                           "12,\"COM3,x\",3F800000,-,40000000,BF800000,BF7FFFFF,close,-1,"
                           "\"= BF7FFFFF \"\"ok\"\"\",\"runs/first.csv\"\r\n"
                           "13,COM3,3F800000,/,00000000,,,no-answer,,\"\",\"\"\n";
  const ReportReadResult read = ReadReport(text);
  ASSERT_FALSE(read.error) << read.error->message;
  ASSERT_EQ(read.results.size(), 2u);
  const CaseResult& close = read.results[0];
  EXPECT_EQ(close.number, 12u);
  EXPECT_EQ(close.port, "COM3,x");
  EXPECT_EQ(close.test_case, (TestCase{0x3F800000, '-', 0x40000000}));
  EXPECT_EQ(close.expected, 0xBF800000u);
  EXPECT_EQ(close.got, 0xBF7FFFFFu);
  EXPECT_EQ(close.verdict, Verdict::kClose);
  EXPECT_EQ(close.ulps, -1);
  EXPECT_EQ(close.answer, "= BF7FFFFF \"ok\"");
  EXPECT_EQ(close.source, "runs/first.csv");
  const CaseResult& silent = read.results[1];
  EXPECT_EQ(silent.verdict, Verdict::kNoAnswer);
  EXPECT_FALSE(silent.expected || silent.got || silent.ulps);
  EXPECT_EQ(read.lines, (std::vector<std::uint64_t>{2, 3}));
}

// Reports of earlier versions: '#' lines before the header and no source column.
TEST(ReadReport, EarlierFormat) {
  const ReportReadResult read = ReadReport(
      "# seed=7\ncase,port,a,op,b,expected,got,verdict,ulps,answer\n"
      "1,p,3F800000,+,40000000,40400000,40400000,pass,0,\"40400000\"\n");
  ASSERT_FALSE(read.error) << read.error->message;
  ASSERT_EQ(read.results.size(), 1u);
  EXPECT_EQ(read.results[0].source, "");
  EXPECT_EQ(read.lines[0], 3u);
}

// A spreadsheet saving as "CSV UTF-8" puts a byte order mark before the header.
TEST(ReadReport, ByteOrderMarkSkipped) {
  const ReportReadResult read = ReadReport(std::string("\xEF\xBB\xBF") + kHeader +
                                           "1,p,3F800000,+,40000000,,,unchecked,,\"\",\"\"\n");
  ASSERT_FALSE(read.error) << read.error->message;
  EXPECT_EQ(read.results.size(), 1u);
}

constexpr char kRow[] = "1,p,3F800000,+,40000000,40400000,40400000,pass,0,\"40400000\",\"\"";

// A crash leaves at most one row without its line end: that row is left out and named.
// A whole row that only lacks the line end (a file saved by an editor) is kept.
TEST(ReadReport, CutLastRow) {
  struct Cut {
    const char* tail;
    std::size_t rows;
    std::optional<std::uint64_t> cut_line;
  };
  const Cut cuts[] = {
      {"2,p,3F80", 1, 3},
      {"2,p,3F800000,+,40000000,40400000,40400000,pass,0,\"404", 1, 3},
      {"2,p,3F800000,+,40000000,40400000,40400000,pass,0,\"40400000\",", 1, 3},
      {"2,p,3F800000,+,40000000,40400000,40400000,pass,0,\"40400000\",\"\"", 2, std::nullopt},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.tail);
    const ReportReadResult read = ReadReport(std::string(kHeader) + kRow + "\n" + cut.tail);
    EXPECT_FALSE(read.error);
    EXPECT_EQ(read.results.size(), cut.rows);
    EXPECT_EQ(read.cut_line, cut.cut_line);
  }
  // The same bad row with its line end is no cut but a bad row.
  const ReportReadResult bad = ReadReport(std::string(kHeader) + "2,p,3F80\n" + kRow + "\n");
  ASSERT_TRUE(bad.error);
  EXPECT_EQ(bad.error->line, 2u);
}

struct BadRow {
  std::string row;
  const char* message;
};

TEST(ReadReport, BadRowGivesItsLine) {
  const BadRow bad_rows[] = {
      {"1,p,3F800000,+,40000000,40400000,40400000,pass,0,\"\"", "11 fields expected, 10 found"},
      {"x,p,3F800000,+,40000000,,,unchecked,,\"\",\"\"", "case number 'x' is not a number"},
      {"1,p,3F800000,%,40000000,,,unchecked,,\"\",\"\"", "operator '%' is none of + - * /"},
      {"1,p,3F800000,+,40000000,404,,fail,,\"\",\"\"",
       "expected '404' is neither empty nor 8 hex digits"},
      {"1,p,3F800000,+,40000000,,,wrong,,\"\",\"\"", "verdict 'wrong' is unknown"},
      {"1,p,3F800000,+,40000000,40400000,40400000,pass,zero,\"\",\"\"",
       "ulps 'zero' is not a whole number"},
      {"1,p,3F800000,+,40000000,,,garbled,,\"open", "a quoted field is not closed"},
      // Control bytes are shown, not sent to the terminal, and a NUL does not end the text.
      {std::string("1,p,3F8") + '\0' + "0000,+,40000000,,,unchecked,,\"\",\"\"",
       "operand a '3F8\\x000000' is not 8 hex digits"},
      {"1,p,3F800000,+,40000000,,,pass\x1B[2J,,\"\",\"\"", "verdict 'pass\\x1B[2J' is unknown"},
  };
  for (const BadRow& c : bad_rows) {
    SCOPED_TRACE(c.message);
    const ReportReadResult read = ReadReport(std::string(kHeader) + c.row + "\n");
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->line, 2u);
    EXPECT_EQ(read.error->message, c.message);
  }
}

TEST(ReadReport, HeaderMissing) {
  EXPECT_FALSE(IsReport("# seed 1\n3F800000+40000000\n"));
  const ReportReadResult read = ReadReport("# seed 1\n3F800000+40000000\n");
  ASSERT_TRUE(read.error);
  EXPECT_EQ(read.error->line, 2u);
}

// A file without line ends is refused at the longest line, not read whole.
TEST(ReadReport, EndlessLineRefused) {
  const std::string endless(kMaxFileLineBytes + 1, '\0');
  LineReader lines(endless);
  ReportRows rows(lines);
  CaseResult result;
  EXPECT_FALSE(rows.Next(result));
  ASSERT_TRUE(rows.error());
}

}  // namespace
}  // namespace fpw
