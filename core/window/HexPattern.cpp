#include "core/window/HexPattern.h"

#include <array>
#include <bit>
#include <cstdint>

#include "core/model/PatternFields.h"
#include "core/model/StrictIeee.h"
#include "core/window/Characters.h"
#include "core/window/PatternValue.h"

namespace fpw {
namespace {

constexpr int kPatternLength = 8;

// The value of each ASCII hex digit, either case; -1 for every other character.
constexpr std::array<std::int8_t, 128> kHexDigitValues = [] {
  std::array<std::int8_t, 128> values{};
  values.fill(-1);
  for (int i = 0; i < 10; ++i) values['0' + i] = static_cast<std::int8_t>(i);
  for (int i = 0; i < 6; ++i) {
    values['A' + i] = static_cast<std::int8_t>(10 + i);
    values['a' + i] = static_cast<std::int8_t>(10 + i);
  }
  return values;
}();

int HexDigitValue(char16_t c) { return c < kHexDigitValues.size() ? kHexDigitValues[c] : -1; }

// The four bits of v, most significant first: "0000" for 0 .. "1111" for 15.
constexpr std::string_view kNibbleBitTexts[16] = {
    "0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
    "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111",
};

// Bits(kFirst..kLast) read as an unsigned binary number, Bits(kFirst) the most
// significant; an unset bit counts as 0. With the bounds fixed at compile time and the
// loop unrolled, each bit is an independent term rather than a link in a chain of shifts.
template <int kFirst, int kLast>
std::uint32_t FieldValue(const BitArray& bits) {
  std::uint32_t value = 0;
#pragma GCC unroll 32
  for (int k = kFirst; k <= kLast; ++k) value |= (bits(k).IsOne() ? 1u : 0u) << (kLast - k);
  return value;
}

}  // namespace

void ParseHexPattern(std::u16string_view text, NibbleArray& nibbles) {
  // Step 1: where the first eight characters start; fewer than eight change nothing.
  std::size_t starts[kPatternLength];
  std::size_t pos = 0;
  for (std::size_t& start : starts) {
    if (pos >= text.size()) return;
    start = pos;
    pos += CharacterLength(text, pos);
  }
  // Step 2: each one that is a hex digit (a single code unit) sets its nibble.
  for (int i = 1; i <= kPatternLength; ++i) {
    const std::size_t start = starts[i - 1];
    const int value = CharacterLength(text, start) == 1 ? HexDigitValue(text[start]) : -1;
    if (value >= 0) nibbles(i) = Nibble(value);
  }
}

std::optional<std::uint32_t> LeadingHexPattern(std::u16string_view text) {
  if (text.size() < kPatternLength) return std::nullopt;
  std::uint32_t pattern = 0;
  for (std::size_t i = 0; i < kPatternLength; ++i) {
    const int value = HexDigitValue(text[i]);
    if (value < 0) return std::nullopt;
    pattern = pattern << 4 | static_cast<std::uint32_t>(value);
  }
  return pattern;
}

void NibblesToBits(const NibbleArray& nibbles, BitArray& bits) {
  for (int i = 1; i <= kPatternLength; ++i) {
    StoreNibbleBits(bits, i, kNibbleBitTexts[nibbles(i).Value()]);
  }
}

std::uint32_t NibblesToPattern(const NibbleArray& nibbles) {
  std::uint32_t pattern = 0;
  for (int i = 1; i <= kPatternLength; ++i) {
    pattern = pattern << 4 | static_cast<std::uint32_t>(nibbles(i).Value());
  }
  return pattern;
}

void StoreNibbleBits(BitArray& bits, int p, std::string_view t) {
  for (int j = 1; j <= 4; ++j) {
    bits((p - 1) * 4 + j) = Bit(t[static_cast<std::size_t>(j - 1)]);
  }
}

std::int16_t DecodeSign(const BitArray& bits) { return bits(kSignBitPosition) == 0 ? 1 : -1; }

std::int16_t DecodeExponent(const BitArray& bits) {
  const auto field = static_cast<int>(FieldValue<kExponentFirstBit, kExponentLastBit>(bits));
  return static_cast<std::int16_t>(field - kBias);
}

double DecodeMantissa(const BitArray& bits) {
  // The weight of the last fraction bit, 2^-23.
  constexpr double kFractionUnit = 1.0 / (1u << (kFractionLastBit - kFractionFirstBit + 1));
  // Exact: the fraction has 23 bits, well inside the 53 of a double.
  return 1 + FieldValue<kFractionFirstBit, kFractionLastBit>(bits) * kFractionUnit;
}

namespace {

void DecodeSlot(OperandSlot& slot) {
  slot.Sign = DecodeSign(slot.Bits);
  slot.Exponent = DecodeExponent(slot.Bits);
  slot.Mantissa = DecodeMantissa(slot.Bits);
}

}  // namespace

void DecodeOperands(OperandSlot& A, OperandSlot& B) {
  // Step 1: the fields of A, then of B.
  DecodeSlot(A);
  DecodeSlot(B);
  // Step 2: the values.
  A.Value = NormalisedValue(A.Sign, A.Exponent, A.Mantissa);
  B.Value = NormalisedValue(B.Sign, B.Exponent, B.Mantissa);
}

}  // namespace fpw
