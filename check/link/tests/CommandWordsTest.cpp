/*
 * Checks that a command line is split into words by shell quoting rules, with no variable
 * expansion, and that unfinished quoting is refused with a message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/link/CommandWords.h"

namespace fpw {
namespace {

TEST(SplitCommandWords, AsAShellSplits) {
  struct Row {
    const char* command;
    std::vector<std::string> words;
  };
  // Empty quotes make one empty word, but an empty command makes none. Inside double quotes a
  // backslash goes only before characters it escapes, so \n keeps it.
  const Row rows[] = {
      {"./Vfpu +trace", {"./Vfpu", "+trace"}},
      {"  sim\t a  ", {"sim", "a"}},
      {"sim 'a b' \"c \\\"d\\\"\" e\\ f", {"sim", "a b", "c \"d\"", "e f"}},
      {"''", {""}},
      {"a'b'\"c\"d", {"abcd"}},
      {"'$HOME' \"\\$x \\n\"", {"$HOME", "$x \\n"}},
      {"a\\\nb", {"ab"}},
      {"", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    std::string error;
    const auto words = SplitCommandWords(row.command, error);
    ASSERT_TRUE(words) << error;
    EXPECT_EQ(*words, row.words);
  }
}

TEST(SplitCommandWords, UnfinishedQuotes) {
  // In the last command the backslash escapes the final quote, leaving the string open.
  for (const char* command : {"sim 'a", "sim \"a", "sim a\\", "sim \"a\\\""}) {
    SCOPED_TRACE(command);
    std::string error;
    EXPECT_FALSE(SplitCommandWords(command, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace fpw
