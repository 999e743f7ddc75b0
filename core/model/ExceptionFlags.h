#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fpw {

// The five IEEE 754 exception flags of one operation, as bits of one byte in the order
// TestFloat writes them (two hex digits at the end of a vector line).
inline constexpr std::uint8_t kFlagInexact = 0x01;
inline constexpr std::uint8_t kFlagUnderflow = 0x02;  // tiny and inexact
inline constexpr std::uint8_t kFlagOverflow = 0x04;   // rounded beyond the largest finite
inline constexpr std::uint8_t kFlagInfinite = 0x08;   // an exact infinity from finite operands
inline constexpr std::uint8_t kFlagInvalid = 0x10;    // no useful result: a NaN
inline constexpr std::uint8_t kAllFlags = 0x1F;

// When a nonzero result below 2^-126 in magnitude counts as tiny, for the underflow flag.
enum class Tininess {
  kAfterRounding,   // rounded to 24 bits with an unbounded exponent, still below 2^-126
  kBeforeRounding,  // the exact result below 2^-126
};

// The names of Tininess in its order; ParseTininess gives nothing for any other name.
inline constexpr std::array<std::string_view, 2> kTininessNames = {"after", "before"};

std::optional<Tininess> ParseTininess(std::string_view name);
std::string_view TininessName(Tininess tininess);

// "inexact", "underflow", "overflow", "infinite", "invalid" for one flag bit; empty for
// any other value.
std::string_view FlagName(std::uint8_t flag);

// The names of the flags that are set, lowest bit first, joined by ','; empty for none.
//   0x05 -> "inexact,overflow"   0x10 -> "invalid"   0x00 -> ""
std::string FlagNames(std::uint8_t flags);

}  // namespace fpw
