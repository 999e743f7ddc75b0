// Text typed into an operand slot, then its decoding: ParseHexPattern, NibblesToBits and
// DecodeOperands on arbitrary UTF-16 text, checked against an independent model.
//
// Input layout: byte 0 and byte 1 are the lengths (in code units) of the first two texts;
// the rest is little-endian UTF-16 code units, unpaired surrogates included; positions
// count characters, a surrogate pair being one. The first
// text loads slot A from its never-set state, the second is typed over it (so a non-hex
// character must keep the digit the first text left), and the rest loads slot B.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/window/HexPattern.h"
#include "core/window/OperandSlot.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"

namespace {

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// The text's characters as the user sees them, a surrogate pair as one (-1, never a
// digit), a lone surrogate as itself.
std::vector<int> Characters(std::u16string_view text) {
  std::vector<int> characters;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    characters.push_back(pair ? -1 : text[i]);
    if (pair) ++i;
  }
  return characters;
}

// Parses `text` over `nibbles` and checks each digit against what it was before.
void ParseAndCheck(std::u16string_view text, fpw::NibbleArray& nibbles) {
  const fpw::NibbleArray before = nibbles;
  fpw::ParseHexPattern(text, nibbles);
  const std::vector<int> characters = Characters(text);
  for (int i = 1; i <= 8; ++i) {
    const int c = characters.size() >= 8 ? characters[static_cast<std::size_t>(i - 1)] : -1;
    const int digit = c >= 0 ? HexValue(static_cast<char16_t>(c)) : -1;
    if (digit < 0) {
      FPW_FUZZ_CHECK(nibbles(i) == before(i));
    } else {
      FPW_FUZZ_CHECK(nibbles(i).IsSet() && nibbles(i).Value() == digit);
    }
  }
}

// The 32-bit pattern the nibbles spell, an unset nibble counting as 0.
std::uint32_t PatternOf(const fpw::NibbleArray& nibbles) {
  std::uint32_t pattern = 0;
  for (int i = 1; i <= 8; ++i)
    pattern = (pattern << 4) | static_cast<std::uint32_t>(nibbles(i).Value());
  return pattern;
}

// The decoded fields of `slot` against its pattern: for exponent fields 1..254 the value
// is the float with the same bits; 0 and 255 follow the normalised formula too.
void CheckDecoded(const fpw::OperandSlot& slot) {
  const std::uint32_t pattern = PatternOf(slot.Nibbles);
  for (int k = 1; k <= 32; ++k) {
    const bool one = ((pattern >> (32 - k)) & 1u) != 0;
    FPW_FUZZ_CHECK(slot.Bits(k).IsSet() && slot.Bits(k).IsOne() == one);
  }
  const int field = static_cast<int>((pattern >> 23) & 0xFFu);
  const double fraction = static_cast<double>(pattern & 0x7FFFFFu);
  FPW_FUZZ_CHECK(slot.Sign == ((pattern >> 31) != 0 ? -1 : 1));
  FPW_FUZZ_CHECK(slot.Exponent == field - 127);
  FPW_FUZZ_CHECK(slot.Mantissa == 1 + std::ldexp(fraction, -23));
  const double expected = (field >= 1 && field <= 254)
                              ? static_cast<double>(std::bit_cast<float>(pattern))
                              : slot.Sign * std::ldexp(1 + std::ldexp(fraction, -23), field - 127);
  FPW_FUZZ_CHECK(slot.Value == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::u16string units = fpw::fuzz::Utf16Units(data, size, 2);
  const std::u16string_view all(units);
  const std::u16string_view first = all.substr(0, data[0]);
  const std::u16string_view second = all.substr(first.size(), data[1]);
  const std::u16string_view third = all.substr(first.size() + second.size());

  fpw::OperandSlot a;
  fpw::OperandSlot b;
  ParseAndCheck(first, a.Nibbles);
  ParseAndCheck(second, a.Nibbles);
  ParseAndCheck(third, b.Nibbles);
  fpw::NibblesToBits(a.Nibbles, a.Bits);
  fpw::NibblesToBits(b.Nibbles, b.Bits);
  fpw::DecodeOperands(a, b);
  CheckDecoded(a);
  CheckDecoded(b);
  return 0;
}
