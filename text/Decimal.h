#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace fpw {

// A whole number written in decimal digits and nothing else (no sign, no blanks); nothing
// when `text` is anything else or the number is above `maximum`.
//   "42" -> 42   "" -> nothing   " 5" -> nothing   "-1" -> nothing
std::optional<std::uint64_t> ParseDecimal(std::string_view text,
                                          std::uint64_t maximum = UINT64_MAX);

// The same with an optional '-' in front, for any number of 64 bits with a sign.
//   "-5" -> -5   "+5" -> nothing   "-" -> nothing
std::optional<std::int64_t> ParseSignedDecimal(std::string_view text);

}  // namespace fpw
