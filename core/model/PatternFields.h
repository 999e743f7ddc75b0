#pragma once

#include <cstdint>

namespace fpw {

// Where the fields of a 32-bit pattern stand in Bits(1..32), most significant bit first:
// one sign bit, eight exponent bits, 23 fraction bits.
inline constexpr int kSignBitPosition = 1;
inline constexpr int kExponentFirstBit = 2;
inline constexpr int kExponentLastBit = 9;
inline constexpr int kFractionFirstBit = 10;
inline constexpr int kFractionLastBit = 32;

// The same fields as masks of the pattern held in one integer.
inline constexpr std::uint32_t kSignBit = 0x80000000u;
inline constexpr std::uint32_t kMagnitudeMask = 0x7FFFFFFFu;
inline constexpr int kFractionBits = 23;
inline constexpr std::uint32_t kFractionMask = 0x007FFFFFu;
inline constexpr std::uint32_t kFieldMask = 0xFFu;  // after the shift by kFractionBits

// The exponent is the exponent field minus this bias.
inline constexpr int kBias = 127;

// Patterns the verdict model names.
inline constexpr std::uint32_t kInfinity = 0x7F800000u;       // ieee: the magnitude of both
inline constexpr std::uint32_t kLargestFinite = 0x7F7FFFFFu;  // ieee: below the infinity
inline constexpr std::uint32_t kDefaultNaN = 0x7FC00000u;     // ieee: every NaN result
inline constexpr std::uint32_t kQuietBit = 0x00400000u;       // ieee: set in a quiet NaN

constexpr bool IsNegative(std::uint32_t pattern) { return (pattern & kSignBit) != 0; }
constexpr std::uint32_t ExponentField(std::uint32_t pattern) {
  return (pattern >> kFractionBits) & kFieldMask;
}
constexpr std::uint32_t Fraction(std::uint32_t pattern) { return pattern & kFractionMask; }

// In the ieee reading only: a NaN (field 255 with a fraction other than 0).
constexpr bool IsIeeeNaN(std::uint32_t pattern) { return (pattern & kMagnitudeMask) > kInfinity; }

}  // namespace fpw
