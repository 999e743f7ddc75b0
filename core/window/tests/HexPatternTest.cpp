/*
 * Checks the path from typed hex text to a decoded number: text sets eight nibbles, the nibbles
 * become 32 bits, and the bits give sign, exponent, mantissa and value. The parsing tests compare
 * nibble arrays as eight-character strings in which an unset nibble differs from a zero one. The
 * decoding tests run patterns through the whole chain and compare the slot's fields with worked
 * values or with an oracle. State stays in a slot between steps, so a changed text reaches the
 * value only after NibblesToBits and then DecodeOperands.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/window/HexPattern.h"
#include "core/window/OperandSlot.h"
#include "core/window/tests/DecodeOracle.h"
#include "testing/DecodeChain.h"

namespace fpw {
namespace {

using test_support::DecodeThroughChain;
using test_support::LoadSlot;

// Nibbles written as eight characters, '-' for an unset nibble: "3F8-0000".
NibbleArray MakeNibbles(std::string_view digits) {
  // Needs at least eight characters, with letters in upper case. The test for '-' must come first,
  // because '-' sorts below '9' and would otherwise be turned into a negative digit. Skipped
  // positions stay unset, as constructed.
  NibbleArray nibbles;
  for (int i = 1; i <= 8; ++i) {
    const char c = digits[static_cast<std::size_t>(i - 1)];
    if (c == '-') continue;
    nibbles(i) = Nibble(c <= '9' ? c - '0' : c - 'A' + 10);
  }
  return nibbles;
}

std::string NibblesText(const NibbleArray& nibbles) {
  std::string text;
  for (int i = 1; i <= 8; ++i) {
    // IsSet has to be asked first: an unset nibble compares equal to 0, so its value alone would
    // not tell it from a typed zero.
    text += nibbles(i).IsSet() ? "0123456789ABCDEF"[nibbles(i).Value()] : '-';
  }
  return text;
}

TEST(OperandSlot, UnsetElementsEqualZeroAndShowEmpty) {
  const OperandSlot slot;
  EXPECT_TRUE(slot.Nibbles(1) == 0);
  EXPECT_FALSE(slot.Nibbles(1) == 1);
  EXPECT_EQ(slot.Nibbles(1).Text(), "");
  EXPECT_TRUE(slot.Bits(1) == 0);
  EXPECT_FALSE(slot.Bits(1) == 1);
  EXPECT_EQ(slot.Bits(1).Text(), "");
  EXPECT_EQ(Nibble(15).Text(), "15");
  EXPECT_EQ(Bit('1').Text(), "1");
}

// One typing step: `text` is parsed over a slot holding `before`, and `after` is what the nibbles
// must then spell. Both nibble strings use the notation of MakeNibbles.
struct ParseCase {
  const char* name;
  std::string_view before;
  std::u16string_view text;
  std::string_view after;
};

constexpr ParseCase kParseCases[] = {
    {"lower case", "--------", u"3f800000", "3F800000"},
    {"longer than eight", "--------", u"3F800000 and more words", "3F800000"},
    {"seven characters change nothing", "12345678", u"3F80000", "12345678"},
    {"seven characters leave a new slot unset", "--------", u"3F80000", "--------"},
    {"non-hex digit keeps its nibble", "3F8FFFFF", u"4000X000", "4000F000"},
    {"leading blank keeps the first nibble", "ABCDEF01", u" 3F800000", "A3F80000"},
    {"leading blank leaves a new nibble unset", "--------", u" 3F800000", "-3F80000"},
    {"no 0x prefix", "--------", u"0x3F8000", "0-3F8000"},
    // U+0141 has the low byte of "A": the position must be read whole, not truncated.
    {"non-ASCII letters are one position each", "12345678", u"\u00e93F8\u01410000", "13F85000"},
    {"an emoji is one position", "12345678", u"\U0001F6003F80000", "13F80000"},
    {"an emoji as the eighth character", "12345678", u"3F80000\U0001F600", "3F800008"},
    {"seven characters and an emoji's two units", "12345678", u"3F8000\U0001F600", "12345678"},
    {"a lone surrogate is one position", "12345678", u"\xD83D\u0033F80000", "13F80000"},
};

TEST(ParseHexPattern, ReadsEightCharactersDigitByDigit) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.name);
    NibbleArray nibbles = MakeNibbles(c.before);
    ParseHexPattern(c.text, nibbles);
    EXPECT_EQ(NibblesText(nibbles), c.after);
  }
}

// The whole pattern comes exactly where the digit-by-digit reading sets all eight nibbles of
// a new slot, and is the pattern they then hold.
TEST(LeadingHexPattern, WhereParseHexPatternSetsEveryNibble) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.name);
    // `before` is ignored here. The nibbles start unset in each case, since earlier digits would
    // hide the positions that the text failed to set.
    NibbleArray nibbles;
    ParseHexPattern(c.text, nibbles);
    const bool every_nibble_set = NibblesText(nibbles).find('-') == std::string::npos;
    const std::optional<std::uint32_t> whole = LeadingHexPattern(c.text);
    ASSERT_EQ(whole.has_value(), every_nibble_set);
    if (whole) {
      EXPECT_EQ(*whole, NibblesToPattern(nibbles));
    }
  }
}

// A text that cannot be read keeps the value of what the slot held before.
TEST(ParseHexPattern, UnreadableTextKeepsEarlierValue) {
  OperandSlot a;
  OperandSlot b;
  LoadSlot(0x3F8FFFFFu, a);
  // The fifth character is no digit, so the F already there stays and the slot holds 4000F000. Its
  // exponent field is 128, giving exponent 1, and its fraction is 0xF000 / 2^23 = 0.00732421875,
  // so the value is 2 x 1.00732421875 = 2.0146484375.
  ParseHexPattern(u"4000X000", a.Nibbles);
  NibblesToBits(a.Nibbles, a.Bits);
  DecodeOperands(a, b);
  EXPECT_EQ(a.Value, 2.0146484375);

  // One character short of eight, so no nibble changes and decoding again must give the same
  // value.
  ParseHexPattern(u"3F80000", a.Nibbles);
  NibblesToBits(a.Nibbles, a.Bits);
  DecodeOperands(a, b);
  EXPECT_EQ(a.Value, 2.0146484375);
}

// An unset nibble still takes up its four bits: "-3F8000-" gives 0x03F80000, not the digits closed
// up.
TEST(NibblesToPattern, UnsetNibblesCountAsZero) {
  const struct {
    std::string_view nibbles;
    std::uint32_t pattern;
  } cases[] = {
      {"3F800000", 0x3F800000u},
      {"FFFFFFFF", 0xFFFFFFFFu},
      {"--------", 0x00000000u},
      {"-3F8000-", 0x03F80000u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nibbles);
    EXPECT_EQ(NibblesToPattern(MakeNibbles(c.nibbles)), c.pattern);
  }
}

struct DecodeCase {
  std::uint32_t bits;
  std::int16_t sign;
  std::int16_t exponent;
  double mantissa;
  double value;
};

// For example, 0x41200000 has exponent field 130 and fraction 0x200000: exponent 130 - 127 = 3,
// mantissa 1 + 0.25, value 1.25 x 8 = 10. Fields 0 and 255 follow the same formula, so there is no
// zero, infinity or NaN among the values.
constexpr DecodeCase kDecodeCases[] = {
    {0x3F800000u, 1, 0, 1, 1},
    {0xBF800000u, -1, 0, 1, -1},
    {0xC0000000u, -1, 1, 1, -2},
    {0x41200000u, 1, 3, 1.25, 10},
    {0x40490FDBu, 1, 1, 1.5707963705062866, 3.1415927410125732},
    {0x18360000u, 1, -79, 1.421875, 0x1.6cp-79},
    {0x1C120000u, 1, -71, 1.140625, 0x1.24p-71},
    {0x00000000u, 1, -127, 1, 0x1p-127},
    {0x80000000u, -1, -127, 1, -0x1p-127},
    {0x00000001u, 1, -127, 1 + 0x1p-23, 0x1.000002p-127},
    {0x00400000u, 1, -127, 1.5, 0x1.8p-127},
    {0x00800000u, 1, -126, 1, 0x1p-126},
    {0x7F800000u, 1, 128, 1, 0x1p128},
    {0x7FC00000u, 1, 128, 1.5, 0x1.8p128},
    {0x7FFFFFFFu, 1, 128, 2 - 0x1p-23, 0x1.fffffep128},
    {0xFFFFFFFFu, -1, 128, 2 - 0x1p-23, -0x1.fffffep128},
};

TEST(Decoder, ReadsEveryPatternAsNormalised) {
  for (const DecodeCase& c : kDecodeCases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.bits);
    OperandSlot a;
    OperandSlot b;
    DecodeThroughChain(c.bits, 0x3F800000u, a, b);
    for (int k = 1; k <= 32; ++k) {
      // Bits count from 1 at the most significant end: k = 1 is the sign (shift 31) and k = 9 the
      // lowest exponent bit (shift 23).
      EXPECT_EQ(a.Bits(k).Text(), ((c.bits >> (32 - k)) & 1u) != 0 ? "1" : "0") << "bit " << k;
    }
    EXPECT_EQ(a.Sign, c.sign);
    EXPECT_EQ(a.Exponent, c.exponent);
    EXPECT_EQ(a.Mantissa, c.mantissa);
    EXPECT_EQ(a.Value, c.value);
  }
}

// A slot never loaded converts to 32 "0" bits; one never converted decodes from its unset
// bits. Both give 2^-127.
TEST(Decoder, NeverSetSlotGivesSmallestPower) {
  OperandSlot a;
  OperandSlot b;
  NibblesToBits(a.Nibbles, a.Bits);
  for (int k = 1; k <= 32; ++k) EXPECT_EQ(a.Bits(k).Text(), "0") << "bit " << k;
  DecodeOperands(a, b);
  for (const OperandSlot* slot : {&a, &b}) {
    EXPECT_EQ(slot->Sign, 1);
    EXPECT_EQ(slot->Exponent, -127);
    EXPECT_EQ(slot->Mantissa, 1);
    EXPECT_EQ(slot->Value, 0x1p-127);
  }
}

// Every exponent boundary with telling fractions and both signs, then a stride through
// the rest; the full range is checked by the separate sweep program.
std::vector<std::uint32_t> OracleSample() {
  constexpr std::uint32_t kFields[] = {0, 1, 2, 126, 127, 128, 253, 254, 255};
  constexpr std::uint32_t kFractions[] = {0,        1,        2,        0x2AAAAA, 0x400000,
                                          0x555555, 0x123456, 0x7FFFFE, 0x7FFFFF};
  std::vector<std::uint32_t> sample;
  for (const std::uint32_t sign : {0u, 1u}) {
    for (const std::uint32_t field : kFields) {
      for (const std::uint32_t fraction : kFractions) {
        sample.push_back(sign << 31 | field << 23 | fraction);
      }
    }
  }
  // The stride is odd, so the samples run through all values of the low 13 bits instead of
  // repeating a few.
  constexpr std::uint64_t kStride = 8191;
  // The counter must be wider than 32 bits. A 32-bit one would wrap past 0xFFFFFFFF, and the loop
  // would not end.
  for (std::uint64_t bits = 12345; bits <= 0xFFFFFFFFu; bits += kStride) {
    sample.push_back(static_cast<std::uint32_t>(bits));
  }
  return sample;
}

TEST(Decoder, MatchesOracleOnSample) {
  const std::vector<std::uint32_t> sample = OracleSample();
  OperandSlot a;
  OperandSlot b;
  int mismatches = 0;
  for (std::size_t i = 0; i < sample.size(); ++i) {
    const std::uint32_t a_bits = sample[i];
    // Slot B walks the sample backwards, so each pattern is decoded once in either slot. The slots
    // are reused from pair to pair, which also exposes a field left over from the pair before.
    const std::uint32_t b_bits = sample[sample.size() - 1 - i];
    DecodeThroughChain(a_bits, b_bits, a, b);
    for (const auto& [bits, slot] : {std::pair{a_bits, &a}, std::pair{b_bits, &b}}) {
      if (test_support::MatchesOracle(bits, *slot)) continue;
      // Only the first ten mismatches are printed, but all are counted for the check after the
      // loop.
      if (++mismatches <= 10) ADD_FAILURE() << "pattern " << std::hex << bits;
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << 2 * sample.size() << " decodes";
}

}  // namespace
}  // namespace fpw
