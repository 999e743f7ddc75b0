#include <gtest/gtest.h>

#include <string>

#include "check/cases/VectorFile.h"

namespace fpw {
namespace {

struct FormatCase {
  const char* name;
  const char* line;
  TestCase test_case;
  std::optional<std::uint32_t> expected;
};

const FormatCase kFormatCases[] = {
    {"case line", "3F800000+40000000", {0x3F800000, '+', 0x40000000}, std::nullopt},
    {"lower case", "3f800000/c0000000", {0x3F800000, '/', 0xC0000000}, std::nullopt},
    {"case line, expected",
     "3F800000-40000000 BF800000",
     {0x3F800000, '-', 0x40000000},
     0xBF800000},
    {"operands", "7F7FFFFF 00000001", {0x7F7FFFFF, '*', 0x00000001}, std::nullopt},
    {"operands, expected, flags",
     "3F800000  40000000\t40000000 01",
     {0x3F800000, '*', 0x40000000},
     0x40000000},
    {"line end CR LF", "3F800000+40000000\r", {0x3F800000, '+', 0x40000000}, std::nullopt},
};

TEST(ReadVectorFile, EachFormat) {
  for (const FormatCase& c : kFormatCases) {
    SCOPED_TRACE(c.name);
    const VectorReadResult read = ReadVectorFile(c.line, '*');
    ASSERT_FALSE(read.error) << read.error->message;
    ASSERT_EQ(read.cases.size(), 1u);
    EXPECT_EQ(read.cases[0].test_case, c.test_case);
    EXPECT_EQ(read.cases[0].expected, c.expected);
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

struct BadCase {
  const char* text;
  std::optional<char> op;
  std::uint64_t line;
  const char* message;
};

const BadCase kBadCases[] = {
    {"3F800000+40000000\n3F80000+400000000\n", std::nullopt, 2,
     "'3F80000+400000000' is not a case: 8 hex digits, one of + - * /, 8 hex digits"},
    {"3F800000%40000000", std::nullopt, 1,
     "'3F800000%40000000' is not a case: 8 hex digits, one of + - * /, 8 hex digits"},
    {"3F800000 40000000", std::nullopt, 1, "a line of operands without an operator needs --op"},
    {"3F800000 4000000G", '+', 1, "operand b '4000000G' is not 8 hex digits"},
    {"3F800000+40000000 4040", std::nullopt, 1, "expected result '4040' is not 8 hex digits"},
    {"3F800000 40000000 40400000 1", '+', 1, "flags '1' are not 2 hex digits"},
    {"\n\n3F800000 40000000 40400000", '+', 3,
     "3 fields: a vector line is AAAAAAAA<op>BBBBBBBB [ZZZZZZZZ], or AAAAAAAA BBBBBBBB "
     "[ZZZZZZZZ FF] with --op"},
};

// A bad line anywhere stops the whole file, so that nothing of it is sent.
TEST(ReadVectorFile, BadLineStopsTheFile) {
  for (const BadCase& c : kBadCases) {
    SCOPED_TRACE(c.text);
    const VectorReadResult read = ReadVectorFile(c.text, c.op);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->line, c.line);
    EXPECT_EQ(read.error->message, c.message);
    EXPECT_TRUE(read.cases.empty());
  }
}

}  // namespace
}  // namespace fpw
