#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fpw {

// A 32-bit pattern as the files and reports of a run write it: eight upper-case hex digits.
//   0x3F800000 -> "3F800000"
std::string FormatHexWord(std::uint32_t word);

// The low `digits` hex digits of `value`, upper case, written from `out` on, which has room
// for them; returns the end of what it wrote. For writers that make many lines in one buffer.
//   0x3F800000, 8 -> "3F800000"      0x05, 2 -> "05"
inline char* WriteHexDigits(std::uint32_t value, int digits, char* out) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (int i = digits - 1; i >= 0; --i, value >>= 4) out[i] = kDigits[value & 0xF];
  return out + digits;
}

// Exactly `digits` hex digits (1 to 8, either case) as a number; nothing for any other text.
//   "3f800000" -> 0x3F800000; "3F80000" -> nothing; "0x3F8000" -> nothing
std::optional<std::uint32_t> ParseHexWord(std::string_view text, std::size_t digits = 8);

}  // namespace fpw
