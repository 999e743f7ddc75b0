/*
 * Runs ReadVectorFile over tables of good and bad texts. Good lines are turned back into text by
 * FormatOperationLine and compared with the expected form, which checks operation and operands in
 * one step. Bad texts must give the exact line number and message and leave no cases. A new layout
 * or message is covered by adding a row to the matching table.
 */
#include <gtest/gtest.h>

#include <string>

#include "check/cases/VectorFile.h"

namespace fpw {
namespace {

// One line that must be read, with what it must give. An empty `expected` or `flags` means that
// the line carries none and the reader must report none, and `flags` may be left out of a row.
struct FormatCase {
  const char* name;
  const char* line;
  std::optional<Operation> op;  // --op
  const char* test_case;        // as FormatOperationLine writes it
  std::optional<std::uint32_t> expected;
  std::optional<std::uint8_t> flags = std::nullopt;
};

// Given as --op even with lines that name their own operation. "3F800000+40000000" must still come
// out as an addition, which shows that the line's operator wins.
constexpr auto kMul = Operation::kMultiply;

// Every layout, each operand count and result kind among them.
const FormatCase kFormatCases[] = {
    {"case line", "3F800000+40000000", kMul, "3F800000+40000000", std::nullopt},
    {"lower case", "3f800000/c0000000", kMul, "3F800000/C0000000", std::nullopt},
    {"case line, expected", "3F800000-40000000 BF800000", kMul, "3F800000-40000000", 0xBF800000},
    {"operands", "7F7FFFFF 00000001", kMul, "7F7FFFFF*00000001", std::nullopt},
    {"operands, expected, flags", "3F800000  40000000\t40000000 01", kMul, "3F800000*40000000",
     0x40000000, 0x01},
    {"line end CR LF", "3F800000+40000000\r", kMul, "3F800000+40000000", std::nullopt},
    {"named case line", "sqrt 40800000", std::nullopt, "sqrt 40800000", std::nullopt},
    {"named case line, expected", "fma 3F800000 40000000 40400000 40A00000", kMul,
     "fma 3F800000 40000000 40400000", 0x40A00000},
    {"one operand", "40800000 40000000 00", Operation::kSqrt, "sqrt 40800000", 0x40000000, 0x00},
    {"one integer operand", "FFFFFFFF BF800000 00", Operation::kI2f, "i2f FFFFFFFF", 0xBF800000,
     0x00},
    {"integer result", "BF800000 FFFFFFFF 00", Operation::kF2i, "f2i BF800000", 0xFFFFFFFF, 0x00},
    {"three operands", "3F800000 40000000 40400000 40A00000 00", Operation::kFma,
     "fma 3F800000 40000000 40400000", 0x40A00000, 0x00},
    {"comparison", "3F800000 40000000 1 00", Operation::kLt, "lt 3F800000 40000000", 1, 0x00},
    {"comparison, operands only", "7FC00000 3F800000", Operation::kEq, "eq 7FC00000 3F800000",
     std::nullopt},
};

TEST(ReadVectorFile, EachLayout) {
  for (const FormatCase& c : kFormatCases) {
    SCOPED_TRACE(c.name);
    const VectorReadResult read = ReadVectorFile(c.line, c.op);
    // The assertions stop the test at a failed row, since the checks below use the first case.
    ASSERT_FALSE(read.error) << read.error->message;
    ASSERT_EQ(read.cases.size(), 1u);
    // The text is always expected in capitals, so the row in lower case also shows that the digits
    // are read in either case.
    EXPECT_EQ(FormatOperationLine(read.cases[0].test_case), c.test_case);
    EXPECT_EQ(read.cases[0].expected, c.expected);
    EXPECT_EQ(read.cases[0].expected_flags, c.flags);
  }
}

TEST(ReadVectorFile, SkipsCommentsAndBlankLinesButCountsThem) {
  const VectorReadResult read =
      ReadVectorFile("# made by hand\n\n3F800000+40000000\n  \n40000000*40000000\n", {});
  ASSERT_FALSE(read.error);
  ASSERT_EQ(read.cases.size(), 2u);
  EXPECT_EQ(read.cases[0].line, 3u);
  EXPECT_EQ(read.cases[1].line, 5u);
}

// A text that must be refused, with the --op it is read under and the line, counted from 1, that
// the error must name.
struct BadCase {
  const char* text;
  std::optional<Operation> op;
  std::uint64_t line;
  const char* message;
};

constexpr auto kAdd = Operation::kAdd;

const BadCase kBadCases[] = {
    {"3F800000+40000000\n3F80000+400000000\n", std::nullopt, 2,
     "'3F80000+400000000' is not a case: 8 hex digits, one of + - * /, 8 hex digits"},
    {"3F800000%40000000", std::nullopt, 1,
     "'3F800000%40000000' is not a case: 8 hex digits, one of + - * /, 8 hex digits"},
    {"3F800000 40000000", std::nullopt, 1, "a line of operands without an operator needs --op"},
    {"3F800000 4000000G", kAdd, 1, "operand b '4000000G' is not 8 hex digits"},
    {"3F800000+40000000 4040", std::nullopt, 1, "expected result '4040' is not 8 hex digits"},
    {"3F800000 40000000 40400000 1", kAdd, 1, "flags '1' are not 2 hex digits"},
    {"\n\n3F800000 40000000 40400000", kAdd, 3,
     "3 fields: a vector line is AAAAAAAA<op>BBBBBBBB [ZZZZZZZZ], or AAAAAAAA BBBBBBBB "
     "[ZZZZZZZZ FF] with --op"},
    // A line of another operation's layout.
    {"40800000 40000000 00\n3F800000 40000000 40000000 00", Operation::kSqrt, 2,
     "4 fields: a line of sqrt is A [Z FF], or a case line"},
    {"3F800000 40000000 40400000 00", Operation::kFma, 1,
     "4 fields: a line of fma is A B C [Z FF], or a case line"},
    {"3F800000 40000000 3F800000 00", Operation::kLt, 1,
     "expected result '3F800000' is not 0 or 1"},
    {"sqrt 40800000 40000000 00", std::nullopt, 1,
     "4 fields: a line of sqrt is its name, 1 operand and perhaps the expected result"},
    {"fma 3F800000 4000000 40400000", std::nullopt, 1, "operand b '4000000' is not 8 hex digits"},
};

// A bad line anywhere stops the whole file, so that nothing of it is sent.
TEST(ReadVectorFile, BadLineStopsTheFile) {
  for (const BadCase& c : kBadCases) {
    SCOPED_TRACE(c.text);
    const VectorReadResult read = ReadVectorFile(c.text, c.op);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->line, c.line);
    // The whole message is compared, so a change of wording in the reader needs the same change in
    // the table.
    EXPECT_EQ(read.error->message, c.message);
    // Cases read before the bad line must be dropped too, as the good first line of the first row
    // shows.
    EXPECT_TRUE(read.cases.empty());
  }
}

}  // namespace
}  // namespace fpw
