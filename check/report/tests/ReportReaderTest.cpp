/*
 * Gives report text to ReadReport and checks the results, line numbers, comments, cut row or error
 * that come back. The texts cover the present columns, older headers with fewer of them, damaged
 * rows, and rows written by CsvRow and read again. Two kinds of bad ending are kept apart: a last
 * row without its line end is left out and named in cut_line, while a bad row that has its line
 * end sets error. The final test goes below ReadReport and drives LineReader and ReportRows
 * directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "check/report/CsvReport.h"
#include "check/report/ReportReader.h"

namespace fpw {
namespace {

constexpr char kHeader[] =
    "case,port,a,op,b,expected,got,verdict,ulps,tries,answer,rounding,expected_flags,got_flags,"
    "source\n";

TEST(ReadReport, EveryField) {
  // The port holds a comma inside quotes, the answer holds doubled quotes that read back as single
  // ones, and the first row ends in CR LF while the second ends in LF alone.
  const std::string text = std::string(kHeader) +
                           "12,\"COM3,x\",3F800000,-,40000000,BF800000,BF7FFFFF,close,-1,2,"
                           "\"= BF7FFFFF \"\"ok\"\"\",min,01,03,\"runs/first.csv\"\r\n"
                           "13,COM3,3F800000,/,00000000,,,no-answer,,3,\"\",near_even,,,\"\"\n";
  const ReportReadResult read = ReadReport(text);
  ASSERT_FALSE(read.error) << read.error->message;
  ASSERT_EQ(read.results.size(), 2u);
  const CaseResult& close = read.results[0];
  EXPECT_EQ(close.number, 12u);
  EXPECT_EQ(close.port, "COM3,x");
  EXPECT_EQ(FormatOperationLine(close.test_case), "3F800000-40000000");
  EXPECT_EQ(close.expected, 0xBF800000u);
  EXPECT_EQ(close.got, 0xBF7FFFFFu);
  EXPECT_EQ(close.verdict, Verdict::kClose);
  EXPECT_EQ(close.ulps, -1);
  EXPECT_EQ(close.answer, "= BF7FFFFF \"ok\"");
  EXPECT_EQ(close.tries, 2);
  EXPECT_EQ(close.rounding, Rounding::kMin);
  EXPECT_EQ(close.expected_flags, 0x01);
  EXPECT_EQ(close.got_flags, 0x03);
  EXPECT_EQ(close.source, "runs/first.csv");
  const CaseResult& silent = read.results[1];
  EXPECT_EQ(silent.verdict, Verdict::kNoAnswer);
  // This asks whether the values are present, not whether they are zero: an empty field must read
  // as no value.
  EXPECT_FALSE(silent.expected || silent.got || silent.ulps || silent.expected_flags);
  // The entries of lines stand beside those of results and count from 1 with the header included.
  EXPECT_EQ(read.lines, (std::vector<std::uint64_t>{2, 3}));
}

// Reports of earlier versions: '#' lines before the header, and no source column, or
// neither tries, rounding, flags nor source.
TEST(ReadReport, EarlierFormats) {
  const ReportReadResult read = ReadReport(
      "# seed=7 model=ieee rounding=min\n#  second\n"
      "case,port,a,op,b,expected,got,verdict,ulps,tries,answer,rounding,expected_flags,got_flags\n"
      "1,p,3F800000,+,40000000,40400000,40400000,pass,0,1,\"40400000\",min,,\n");
  ASSERT_FALSE(read.error) << read.error->message;
  ASSERT_EQ(read.results.size(), 1u);
  EXPECT_EQ(read.results[0].source, "");
  EXPECT_EQ(read.results[0].rounding, Rounding::kMin);
  EXPECT_EQ(read.lines[0], 4u);
  // Only the '#' and one space after it are removed, so the second comment keeps its other space.
  EXPECT_EQ(read.comments, (std::vector<std::string>{"seed=7 model=ieee rounding=min", " second"}));

  const ReportReadResult oldest = ReadReport(
      "case,port,a,op,b,expected,got,verdict,ulps,answer\n"
      "1,p,3F800000,+,40000000,40400000,40400000,pass,0,\"40400000\"\n");
  ASSERT_FALSE(oldest.error) << oldest.error->message;
  ASSERT_EQ(oldest.results.size(), 1u);
  EXPECT_EQ(oldest.results[0].source, "");
}

// A spreadsheet saving as "CSV UTF-8" puts a byte order mark before the header.
TEST(ReadReport, ByteOrderMarkSkipped) {
  const ReportReadResult read =
      ReadReport(std::string("\xEF\xBB\xBF") + kHeader +
                 "1,p,3F800000,+,40000000,,,unchecked,,1,\"\",near_even,,,"
                 "\"\"\n");
  ASSERT_FALSE(read.error) << read.error->message;
  EXPECT_EQ(read.results.size(), 1u);
}

// The row carries no line end, so each test decides whether to add one.
constexpr char kRow[] =
    "1,p,3F800000,+,40000000,40400000,40400000,pass,0,1,\"40400000\",near_even,,,\"\"";

// A crash leaves at most one row without its line end: that row is left out and named.
// A whole row that only lacks the line end (a file saved by an editor) is kept.
TEST(ReadReport, CutLastRow) {
  // A cut_line without a value means that the last row was whole.
  struct Cut {
    const char* tail;
    std::size_t rows;
    std::optional<std::uint64_t> cut_line;
  };
  const Cut cuts[] = {
      {"2,p,3F80", 1, 3},
      {"2,p,3F800000,+,40000000,40400000,40400000,pass,0,1,\"404", 1, 3},
      {"2,p,3F800000,+,40000000,40400000,40400000,pass,0,1,\"40400000\",near_even,,,", 1, 3},
      {"2,p,3F800000,+,40000000,40400000,40400000,pass,0,1,\"40400000\",near_even,,,\"\"", 2,
       std::nullopt},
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

// A report of today's header gives back every field CsvRow wrote, the flags among them.
TEST(ReadReport, RowsAsWritten) {
  CaseResult flags;
  flags.number = 3;
  flags.port = "tcp:lab:4000";
  flags.test_case = OperationCase{Operation::kDivide, {0x3F800000, 0x40400000, 0}};
  // 1/3 rounded up is 3EAAAAAB, so the pattern matches under kMax and only the flags differ, 01
  // against 00.
  flags.expected = flags.got = 0x3EAAAAAB;
  flags.verdict = Verdict::kFlags;
  flags.ulps = 0;
  flags.answer = "= 3EAAAAAB 00";
  flags.rounding = Rounding::kMax;
  flags.expected_flags = 0x01;
  flags.got_flags = 0x00;
  // Apart from its number and rounding this result keeps its defaults, so values that are not set
  // must also survive being written and read.
  CaseResult silent;
  silent.number = 4;
  silent.rounding = Rounding::kMin;
  // Every operand count and result kind.
  CaseResult fma = flags;
  fma.test_case = *ParseOperationLine("fma 3F800000 40000000 40400000");
  CaseResult comparison = flags;
  comparison.test_case = *ParseOperationLine("lt_quiet 7FC00000 3F800000");
  // A comparison with a NaN is false, hence 0. Comparison results are written as 0 or 1 and not as
  // 8 hex digits, and they have no ulps, so the distance copied from flags is cleared.
  comparison.expected = 0;
  comparison.got = 1;
  comparison.ulps.reset();
  comparison.verdict = Verdict::kFail;
  CaseResult conversion = comparison;
  conversion.test_case = *ParseOperationLine("f2u BF800000");
  // -1.0 has no unsigned counterpart and 0 is expected. Unlike the comparison it was copied from,
  // this result is a full 32-bit word.
  conversion.expected = 0;
  conversion.got = 0xFFFFFFFF;
  const std::vector<CaseResult> rows = {flags, silent, fma, comparison, conversion};
  std::string text = "# c\n" + std::string(kReportHeader) + "\n";
  for (const CaseResult& row : rows) text += CsvRow(row) + "\n";
  const ReportReadResult read = ReadReport(text);
  ASSERT_FALSE(read.error) << read.error->message;
  // Whole results are compared, so a field that CsvRow drops or ReadReport misreads fails here
  // without a check of its own.
  EXPECT_EQ(read.results, rows);
  EXPECT_TRUE(IsReport(text));

  // This row has the extra empty field for c that kReportHeader calls for, so the one-digit flags
  // are all that is wrong with it.
  const ReportReadResult bad =
      ReadReport(std::string(kReportHeader) + "\n" +
                 "1,p,3F800000,+,40000000,,,,no-answer,,1,\"\",max,1,,\"\"\n");
  ASSERT_TRUE(bad.error);
  EXPECT_EQ(bad.error->message, "expected_flags '1' is neither empty nor 2 hex digits");
}

struct BadRow {
  // A std::string, since one row contains a NUL that would end a C string early. The messages show
  // that byte in escaped form and can stay plain literals.
  std::string row;
  const char* message;
};

TEST(ReadReport, BadRowGivesItsLine) {
  // Apart from the short first row and the unclosed quote, each row has all 15 fields and one bad
  // value, so the message can only come from the check it is meant for. The row with a NUL is
  // joined from pieces, because converting a single literal would stop at that byte.
  const BadRow bad_rows[] = {
      {"1,p,3F800000,+,40000000,40400000,40400000,pass,0,1,\"\"", "15 fields expected, 11 found"},
      {"x,p,3F800000,+,40000000,,,unchecked,,1,\"\",near_even,,,\"\"",
       "case number 'x' is not a number"},
      {"1,p,3F800000,%,40000000,,,unchecked,,1,\"\",near_even,,,\"\"",
       "operation '%' is no operation's symbol or name"},
      {"1,p,3F800000,lt,40000000,00000001,,unchecked,,1,\"\",near_even,,,\"\"",
       "expected '00000001' is neither empty nor 0 or 1"},
      {"1,p,3F800000,sqrt,40000000,,,unchecked,,1,\"\",near_even,,,\"\"",
       "operand b '40000000' is given, and sqrt takes no such operand"},
      // A report without the column c has no third operand to give.
      {"1,p,3F800000,fma,40000000,,,unchecked,,1,\"\",near_even,,,\"\"",
       "operand c '' is not 8 hex digits"},
      {"1,p,3F800000,+,40000000,404,,fail,,1,\"\",near_even,,,\"\"",
       "expected '404' is neither empty nor 8 hex digits"},
      {"1,p,3F800000,+,40000000,,,wrong,,1,\"\",near_even,,,\"\"", "verdict 'wrong' is unknown"},
      {"1,p,3F800000,+,40000000,40400000,40400000,pass,zero,1,\"\",near_even,,,\"\"",
       "ulps 'zero' is neither a whole number nor sign"},
      {"1,p,3F800000,+,40000000,40400000,40400000,pass,0,0,\"\",near_even,,,\"\"",
       "tries '0' is not a count from 1"},
      {"1,p,3F800000,+,40000000,,,unchecked,,1,\"\",sideways,,,\"\"",
       "rounding 'sideways' is unknown"},
      {"1,p,3F800000,+,40000000,,,garbled,,1,\"open", "a quoted field is not closed"},
      // Control bytes are shown, not sent to the terminal, and a NUL does not end the text.
      {std::string("1,p,3F8") + '\0' + "0000,+,40000000,,,unchecked,,1,\"\",near_even,,,\"\"",
       "operand a '3F8\\x000000' is not 8 hex digits"},
      {"1,p,3F800000,+,40000000,,,pass\x1B[2J,,1,\"\",near_even,,,\"\"",
       "verdict 'pass\\x1B[2J' is unknown"},
  };
  for (const BadRow& c : bad_rows) {
    SCOPED_TRACE(c.message);
    const ReportReadResult read = ReadReport(std::string(kHeader) + c.row + "\n");
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->line, 2u);
    EXPECT_EQ(read.error->message, c.message);
  }
}

// Reports from before the tries column read as sent once; a wrong-signed zero reads back.
TEST(ReadReport, OlderHeaderAndWrongSign) {
  // The word sign stands in the ulps column for a zero of the wrong sign. The two zeros are at
  // distance 0, and that is the value read back. Without a tries column the count is 1.
  const ReportReadResult read = ReadReport(
      "case,port,a,op,b,expected,got,verdict,ulps,answer\n"
      "1,p,3F800000,-,3F800000,00000000,80000000,fail,sign,\"80000000\"\n");
  ASSERT_FALSE(read.error) << read.error->message;
  ASSERT_EQ(read.results.size(), 1u);
  EXPECT_EQ(read.results[0].tries, 1);
  EXPECT_EQ(read.results[0].ulps, 0);
}

TEST(ReadReport, HeaderMissing) {
  EXPECT_FALSE(IsReport("# seed 1\n3F800000+40000000\n"));
  const ReportReadResult read = ReadReport("# seed 1\n3F800000+40000000\n");
  ASSERT_TRUE(read.error);
  EXPECT_EQ(read.error->line, 2u);
}

// A file without line ends is refused at the longest line, not read whole.
TEST(ReadReport, EndlessLineRefused) {
  // One byte over the limit with no line end is the shortest input that must be refused.
  const std::string endless(kMaxFileLineBytes + 1, '\0');
  LineReader lines(endless);
  ReportRows rows(lines);
  CaseResult result;
  EXPECT_FALSE(rows.Next(result));
  // Next returned false, and error() must be set as well, so that the refusal does not pass for an
  // empty report.
  ASSERT_TRUE(rows.error());
}

}  // namespace
}  // namespace fpw
