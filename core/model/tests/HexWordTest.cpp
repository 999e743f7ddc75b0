/*
 * Tests reading a hex word of a given number of digits, in either letter case, and writing one as
 * eight upper-case digits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "core/model/HexWord.h"

namespace fpw {
namespace {

struct ParseCase {
  const char* text;
  // The length the text must have: "0a" passes with 2, "3F80000" fails with 8, and empty text
  // fails even with 0.
  std::size_t digits;
  std::optional<std::uint32_t> word;
};

constexpr ParseCase kParseCases[] = {
    {"3f800000", 8, 0x3F800000},
    {"FFFFFFFF", 8, 0xFFFFFFFF},
    {"3F80000", 8, std::nullopt},
    {"3F8000000", 8, std::nullopt},
    {"0x3F8000", 8, std::nullopt},
    {"3F80 000", 8, std::nullopt},
    {"0a", 2, 0x0A},
    {"", 0, std::nullopt},
};

TEST(ParseHexWord, OnlyExactlyTheDigits) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseHexWord(c.text, c.digits), c.word);
  }
}

TEST(FormatHexWord, EightUpperCaseDigits) {
  EXPECT_EQ(FormatHexWord(0x3F800000), "3F800000");
  EXPECT_EQ(FormatHexWord(0x0000ABCD), "0000ABCD");
}

}  // namespace
}  // namespace fpw
