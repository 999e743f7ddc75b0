#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fpw {

// A 32-bit pattern as the files and reports of a run write it: eight upper-case hex digits.
//   0x3F800000 -> "3F800000"
std::string FormatHexWord(std::uint32_t word);

// Exactly `digits` hex digits (1 to 8, either case) as a number; nothing for any other text.
//   "3f800000" -> 0x3F800000; "3F80000" -> nothing; "0x3F8000" -> nothing
std::optional<std::uint32_t> ParseHexWord(std::string_view text, std::size_t digits = 8);

}  // namespace fpw
