#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

#include "core/window/Characters.h"

namespace fpw {
namespace {

// A surrogate pair is one character; a lone surrogate, anywhere, is one character too.
TEST(Characters, SurrogatePairIsOneCharacter) {
  struct Case {
    std::u16string_view text;
    std::size_t count;
    std::size_t index;
    std::u16string_view at;
  };
  const Case kCases[] = {
      {u"+-", 2, 1, u"-"},
      {u"+\U0001F600", 2, 1, u"\U0001F600"},
      {u"1\U0001F6002", 3, 2, u"2"},
      {u"12", 2, 5, u""},  // past the end
      {u"", 0, 0, u""},
      {u"1\xD83D", 2, 1, u"\xD83D"},  // a high surrogate ends the text
      {u"\xDE00"
       u"1",
       2, 0, u"\xDE00"},  // a low surrogate without its high one
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
    EXPECT_EQ(CharacterCount(c.text), c.count);
    EXPECT_EQ(CharacterAt(c.text, c.index), c.at);
  }
}

}  // namespace
}  // namespace fpw
