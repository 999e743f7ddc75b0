#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/window/OperandSlot.h"

namespace fpw {

// Texts are read in characters as CharacterAt counts them: a non-ASCII letter or an emoji
// in front of the digits occupies exactly one position, as the user sees it in the box.

// Fills `nibbles` from the first eight characters of `text`. A text of fewer than
// eight characters changes nothing; a character that is not a hex digit (either case)
// leaves its one nibble as it was; nothing is trimmed and no 0x prefix is understood.
//   "3f800000"  -> 3 15 8 0 0 0 0 0
//   "4000X000" over 3F8FFFFF -> 4 0 0 0 15 0 0 0
void ParseHexPattern(std::u16string_view text, NibbleArray& nibbles);

// The pattern of the first eight code units of `text` when each is a hex digit (either
// case): what ParseHexPattern then sets every nibble to. Nothing otherwise, even where
// ParseHexPattern would set some nibbles.
//   "3f800000 and more" -> 0x3F800000    "3F80000" -> nothing    "4000X000" -> nothing
std::optional<std::uint32_t> LeadingHexPattern(std::u16string_view text);

// Writes all 32 bits from the eight nibbles (an unset nibble converts as 0).
void NibblesToBits(const NibbleArray& nibbles, BitArray& bits);

// The pattern the eight nibbles stand for, Nibbles(1) the most significant digit; an
// unset nibble counts as 0, as in NibblesToBits.
//   3 F 8 0 0 0 0 0 -> 0x3F800000
std::uint32_t NibblesToPattern(const NibbleArray& nibbles);

// Bits((p - 1) * 4 + j) = t[j] for j = 1..4; `t` is four characters of '0' and '1'.
void StoreNibbleBits(BitArray& bits, int p, std::string_view t);

// +1 when Bits(1) equals 0 (also when unset), otherwise -1.
std::int16_t DecodeSign(const BitArray& bits);

// The exponent field Bits(2..9) minus the bias 127: -127..128, with no special case.
std::int16_t DecodeExponent(const BitArray& bits);

// 1 + the fraction field Bits(10..32) / 2^23: the leading 1 is implied for every pattern.
double DecodeMantissa(const BitArray& bits);

// Sets Sign, Exponent, Mantissa and Value of both slots from their bits. Every pattern
// is read as a normalised number: 00000000 gives 2^-127, 7F800000 gives 2^128.
void DecodeOperands(OperandSlot& A, OperandSlot& B);

}  // namespace fpw
