#include <gtest/gtest.h>

#include "text/PrintableText.h"

namespace fpw {
namespace {

TEST(EscapedBytes, PrintableUtf8StaysAndTheRestIsUndone) {
  const struct {
    std::string raw;
    std::string text;
  } cases[] = {
      {"40400000", "40400000"},
      {std::string("\0\r\n\t\x7F", 5), R"(\x00\x0D\x0A\x09\x7F)"},
      {"\xFF\xFB\x01ok", R"(\xFF\xFB\x01ok)"},  // a telnet IAC WILL ECHO
      {"C:\\x41", R"(C:\\x41)"},                // a backslash that reads like \x
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"\xC2\x85", R"(\xC2\x85)"},                          // a C1 control
      {"\xC0\xAF\xED\xA0\x80", R"(\xC0\xAF\xED\xA0\x80)"},  // overlong, a surrogate
      {"\xE2\x82", R"(\xE2\x82)"},                          // a sequence cut short
      {"\xF4\x90\x80\x80", R"(\xF4\x90\x80\x80)"},          // beyond U+10FFFF
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EscapeBytes(c.raw), c.text);
    EXPECT_EQ(UnescapeBytes(c.text), c.raw);
  }
  // Every byte value, alone and after a lead byte, goes there and back.
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += {static_cast<char>(byte), '\xE2'};
  EXPECT_EQ(UnescapeBytes(EscapeBytes(all)), all);
}

// A lone backslash, as a report of an older version may hold, stays as it is.
TEST(EscapedBytes, UnknownBackslashStays) { EXPECT_EQ(UnescapeBytes(R"(a\b\x4)"), R"(a\b\x4)"); }

}  // namespace
}  // namespace fpw
