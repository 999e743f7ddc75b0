#pragma once

namespace fpw {

// Where the fields of a 32-bit pattern stand in Bits(1..32), most significant bit first:
// one sign bit, eight exponent bits, 23 fraction bits.
inline constexpr int kSignBit = 1;
inline constexpr int kExponentFirstBit = 2;
inline constexpr int kExponentLastBit = 9;
inline constexpr int kFractionFirstBit = 10;
inline constexpr int kFractionLastBit = 32;

// The exponent is the exponent field minus this bias.
inline constexpr int kExponentBias = 127;

}  // namespace fpw
