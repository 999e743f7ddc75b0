#include "core/HexPattern.h"

#include <cmath>

#include "core/Characters.h"

#ifdef __FAST_MATH__
#error "The decoded values depend on strict IEEE 754 arithmetic; build without -ffast-math."
#endif

namespace fpw {
namespace {

constexpr int kPatternLength = 8;
constexpr int kExponentBias = 127;

// The value of one hex digit in either case, or -1 for any other character.
int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// The four bits of v, most significant first: "0000" for 0 .. "1111" for 15.
constexpr std::string_view kNibbleBitTexts[16] = {
    "0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
    "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111",
};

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

std::int16_t DecodeSign(const BitArray& bits) { return bits(1) == 0 ? 1 : -1; }

std::int16_t DecodeExponent(const BitArray& bits) {
  int field = 0;
  for (int k = 2; k <= 9; ++k) {
    if (bits(k) == 1) field += 1 << (9 - k);
  }
  return static_cast<std::int16_t>(field - kExponentBias);
}

double DecodeMantissa(const BitArray& bits) {
  double mantissa = 1;
  double weight = 0.5;  // 2^(9 - k): Bits(10) weighs 2^-1, each later bit half as much
  for (int k = 10; k <= 32; ++k) {
    if (bits(k) == 1) mantissa += weight;
    weight /= 2;
  }
  return mantissa;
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
  // Step 2: the values; each product is exact, 2^Exponent being a power of two.
  A.Value = A.Sign * std::ldexp(A.Mantissa, A.Exponent);
  B.Value = B.Sign * std::ldexp(B.Mantissa, B.Exponent);
}

}  // namespace fpw
