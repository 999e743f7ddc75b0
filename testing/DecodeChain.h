#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/window/HexPattern.h"
#include "core/window/OperandSlot.h"

namespace fpw::test_support {

// The eight upper-case hex digits of a pattern, most significant first, as the window's
// text boxes hold them.
inline std::array<char16_t, 8> HexText(std::uint32_t bits) {
  constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
  std::array<char16_t, 8> text{};
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = kDigits[(bits >> (28 - 4 * i)) & 0xFu];
  }
  return text;
}

// Loads one slot from the hex text of `bits` and converts it to bits, as every command
// does before decoding.
inline void LoadSlot(std::uint32_t bits, OperandSlot& slot) {
  const std::array<char16_t, 8> text = HexText(bits);
  ParseHexPattern(std::u16string_view(text.data(), text.size()), slot.Nibbles);
  NibblesToBits(slot.Nibbles, slot.Bits);
}

// Two patterns through the whole chain: text, nibbles, bits, decoded fields.
inline void DecodeThroughChain(std::uint32_t a_bits, std::uint32_t b_bits, OperandSlot& a,
                               OperandSlot& b) {
  LoadSlot(a_bits, a);
  LoadSlot(b_bits, b);
  DecodeOperands(a, b);
}

// The decoded value of one pattern.
inline double DecodedValue(std::uint32_t bits) {
  OperandSlot a;
  OperandSlot b;
  DecodeThroughChain(bits, bits, a, b);
  return a.Value;
}

}  // namespace fpw::test_support
