#include <gtest/gtest.h>

#include <string>

#include "core/window/HexPattern.h"
#include "core/window/Operators.h"
#include "workbench/state/WorkingLines.h"

namespace fpw {
namespace {

TEST(PadLeft5, PadsShortTextsOnly) {
  const struct {
    const char* text;
    const char* padded;
  } cases[] = {
      {"", "     "}, {"3", "    3"}, {"15", "   15"}, {"abcde", "abcde"}, {"123456", "123456"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PadLeft5(c.text), c.padded);
  }
}

OperandSlot Decoded(std::u16string_view pattern) {
  OperandSlot slot, unused;
  ParseHexPattern(pattern, slot.Nibbles);
  NibblesToBits(slot.Nibbles, slot.Bits);
  DecodeOperands(slot, unused);
  return slot;
}

std::string NibbleBits(const OperandSlot& slot, int n) {
  std::string bits;
  for (int j = 4 * n - 3; j <= 4 * n; ++j) bits += slot.Bits(j).Text();
  return bits;
}

// Lines 0 and 1 stand one above the other in the working boxes, so every nibble's number
// must end in the column of its fourth bit, and op must start in column 42 of both,
// whatever the digit count of the nibbles and the length of op.
TEST(BuildWorkingLines, NibblesAndBitsLineUp) {
  const OperandSlot a = Decoded(u"A1FC0B7E");
  const OperandSlot b = Decoded(u"0F9D3C26");
  for (std::int16_t op_code : {kOpAdd, kOpDivide, std::int16_t{-1}}) {
    SCOPED_TRACE(op_code);
    const WorkingLines lines = BuildWorkingLines(a, b, op_code, 0);
    const std::string op(OperatorSymbol(op_code));
    EXPECT_EQ(lines[0].substr(41, op.size()), op);
    EXPECT_EQ(lines[1].substr(41, op.size()), op);
    // Where each operand's nibble fields start in line 0 (0-based).
    const std::pair<std::size_t, const OperandSlot*> operands[] = {{0, &a}, {42 + op.size(), &b}};
    for (const auto& [start, slot] : operands) {
      for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const std::size_t last = start + 5 * n - 1;
        EXPECT_EQ(lines[0].substr(last - 4, 5), PadLeft5(slot->Nibbles(n).Text()));
        EXPECT_EQ(lines[1].substr(last - 3, 4), NibbleBits(*slot, n));
        EXPECT_EQ(lines[1][last + 1], ' ');
      }
    }
    EXPECT_EQ(lines[1].size(), lines[0].size() + 1);
  }
}

TEST(BuildWorkingLines, NegativeOperandPrefix) {
  const OperandSlot a = Decoded(u"BF800000");
  const OperandSlot b = Decoded(u"C0490FDB");
  const WorkingLines lines = BuildWorkingLines(a, b, kOpMultiply, a.Value * b.Value);
  EXPECT_EQ(lines[2],
            "(-1.0000 0000 0000 0000 0000 000 x2^ 0111 1111) * "
            "(-1.1001 0010 0001 1111 1011 011 x2^ 1000 0000)");
  EXPECT_EQ(lines[3], "(-1) * (-3.1415) = (3.1415)");
}

// Every pattern shows the implicit leading 1, also with an all-zero exponent field.
TEST(BuildWorkingLines, AllZeroPattern) {
  const OperandSlot zero = Decoded(u"00000000");
  const WorkingLines lines = BuildWorkingLines(zero, zero, kOpAdd, zero.Value + zero.Value);
  EXPECT_EQ(lines[2].substr(0, 48), "(+1.0000 0000 0000 0000 0000 000 x2^ 0000 0000) ");
}

// A nibble never set since the start has the empty text: five blanks in line 0.
TEST(BuildWorkingLines, UnsetNibblesAreBlankFields) {
  OperandSlot a, b;
  NibblesToBits(a.Nibbles, a.Bits);
  NibblesToBits(b.Nibbles, b.Bits);
  DecodeOperands(a, b);
  const WorkingLines lines = BuildWorkingLines(a, b, kOpAdd, 0);
  EXPECT_EQ(lines[0], std::string(40, ' ') + " + " + std::string(40, ' '));
  EXPECT_EQ(lines[1].substr(0, 6), " 0000 ");
}

}  // namespace
}  // namespace fpw
