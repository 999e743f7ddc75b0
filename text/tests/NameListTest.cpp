#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

#include "text/NameList.h"

namespace fpw {
namespace {

TEST(NameList, JoinsAndLists) {
  const std::array<std::string_view, 3> three = {"fail", "flags", "garbled"};
  const std::array<std::string_view, 1> one = {"pass"};
  EXPECT_EQ(JoinedNames(three, " "), "fail flags garbled");
  EXPECT_EQ(JoinedNames({}, " "), "");
  EXPECT_EQ(ListedNames(three), "fail, flags or garbled");
  EXPECT_EQ(ListedNames(three, " (default)"), "fail (default), flags or garbled");
  EXPECT_EQ(ListedNames(one), "pass");
}

TEST(NameList, WrapsAtBlanks) {
  struct Row {
    std::string_view text;
    std::size_t width;
    std::string_view wrapped;
  };
  const Row rows[] = {
      {"+ - * / sqrt", 7, "+ - * /\nsqrt"},  // a line exactly as wide as allowed
      {"+ - * / sqrt", 6, "+ - *\n/ sqrt"},
      {"a  b", 10, "a b"},                         // blanks between words count once
      {"eq_signaling lt", 4, "eq_signaling\nlt"},  // a longer word stands alone
      {"", 4, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(WrappedWords(row.text, row.width), row.wrapped);
  }
}

TEST(NameList, BlankJoinedIsMadeFromTheTable) {
  static constexpr std::array<std::string_view, 2> kNames = {"after", "before"};
  EXPECT_EQ(BlankJoined<kNames>(), "after before");
  EXPECT_EQ(BlankJoined<kNames>().data(), BlankJoined<kNames>().data());  // made once
}

}  // namespace
}  // namespace fpw
