#pragma once

#include <cstdint>
#include <string>

#include "core/window/OneBased.h"

namespace fpw {

// One hex digit of a pattern, 0..15, or unset. An unset nibble compares equal to 0
// (and unequal to every other number) and shows as the empty text.
class Nibble {
 public:
  constexpr Nibble() = default;
  constexpr explicit Nibble(int value) : value_(static_cast<std::int8_t>(value)) {}

  constexpr bool IsSet() const { return value_ >= 0; }
  // The digit's value; 0 when unset.
  constexpr int Value() const { return IsSet() ? value_ : 0; }
  // The decimal text of the value ("15" for 15), or "" when unset.
  std::string Text() const { return IsSet() ? std::to_string(value_) : std::string(); }

  friend constexpr bool operator==(Nibble n, int v) { return n.Value() == v; }
  friend constexpr bool operator==(Nibble, Nibble) = default;

 private:
  std::int8_t value_ = -1;
};

// One bit of a pattern: the text "0", the text "1", or unset. An unset bit compares
// equal to 0 and unequal to 1, and shows as the empty text.
class Bit {
 public:
  constexpr Bit() = default;
  constexpr explicit Bit(char digit) : digit_(digit) {}

  constexpr bool IsSet() const { return digit_ != '\0'; }
  constexpr bool IsOne() const { return digit_ == '1'; }
  std::string Text() const { return IsSet() ? std::string(1, digit_) : std::string(); }

  friend constexpr bool operator==(Bit b, int v) { return (b.IsOne() ? 1 : 0) == v; }
  friend constexpr bool operator==(Bit, Bit) = default;

 private:
  char digit_ = '\0';
};

using NibbleArray = OneBased<Nibble, 8>;
using BitArray = OneBased<Bit, 32>;

// One operand: its eight hex digits (Nibbles(1) most significant), its 32 bits
// (Bits(1) the sign, Bits(2..9) the exponent field, Bits(10..32) the fraction field),
// and the fields decoded from the bits. Every element starts unset and the four
// decoded fields start at 0.
struct OperandSlot {
  NibbleArray Nibbles;
  BitArray Bits;
  std::int16_t Sign = 0;
  std::int16_t Exponent = 0;
  double Mantissa = 0;
  double Value = 0;
};

}  // namespace fpw
