/*
 * Checks that SplitLogLines cuts a text at each exact line break, CR LF unless another is passed,
 * and drops empty lines while leaving every other character in place. The results are compared by
 * content and order.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "workbench/state/LogLines.h"

namespace fpw {
namespace {

// One row of the table: `lines` holds the expected pieces of `text`, in order.
struct SplitCase {
  const char* name;
  std::u16string_view text;
  std::vector<std::u16string_view> lines;
};

TEST(SplitLogLines, OnlyCrLfEndsALine) {
  const SplitCase cases[] = {
      {"closing CR LF", u"3F800000\r\n40000000\r\n", {u"3F800000", u"40000000"}},
      {"last line without CR LF", u"3F800000\r\n40000000", {u"3F800000", u"40000000"}},
      {"leading and doubled CR LF skipped",
       u"\r\n3F800000\r\n\r\n40000000",
       {u"3F800000", u"40000000"}},
      {"lone LF stays inside", u"3F800000\n40000000\r\n", {u"3F800000\n40000000"}},
      {"lone CR stays inside", u"3F800000\r40000000", {u"3F800000\r40000000"}},
      {"LF CR is no line break", u"ab\n\rcd", {u"ab\n\rcd"}},
      {"CR before CR LF stays in the line", u"ab\r\r\ncd", {u"ab\r", u"cd"}},
      {"blanks are not trimmed", u"  \r\n ok ", {u"  ", u" ok "}},
      {"empty text", u"", {}},
      {"only line breaks", u"\r\n\r\n", {}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitLogLines(c.text), c.lines);
  }
}

// The window splits its box's own text, where every line break is LF.
TEST(SplitLogLines, AtAnotherLineBreak) {
  // With LF as the break, a CR is an ordinary character, so "ab" keeps the one behind it.
  EXPECT_EQ(SplitLogLines(u"3F800000\n\nab\r\n40000000", u"\n"),
            (std::vector<std::u16string_view>{u"3F800000", u"ab\r", u"40000000"}));
}

// Line positions are not bounded by 16 bits.
TEST(SplitLogLines, LineLongerThanSixteenBits) {
  // 70,000 is above 65,535, so the second line starts at position 70,002, which a 16-bit index
  // could not hold.
  const std::u16string long_line(70'000, u'7');
  // Kept in a named variable because the lines are views, which need the text to be alive while
  // they are read.
  const std::u16string text = long_line + u"\r\n3F800000";
  const auto lines = SplitLogLines(text);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), long_line.size());
  EXPECT_EQ(lines[1], u"3F800000");
}

}  // namespace
}  // namespace fpw
