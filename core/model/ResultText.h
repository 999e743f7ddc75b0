#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/Operation.h"

namespace fpw {

// A result of `operation` as lines, vector files and reports write it: one digit for a
// comparison, eight upper-case hex digits for a binary32 or an integer.
//   eq, 1 -> "1"      sqrt, 40000000 -> "40000000"      f2i, FFFFFFFF -> "FFFFFFFF"
std::string FormatResult(Operation operation, std::uint32_t value);

// The same text written from `out` on, which has room for eight characters; returns its end.
char* WriteResult(Operation operation, std::uint32_t value, char* out);

// The result FormatResult writes, hex digits of either case; nothing for any other text.
std::optional<std::uint32_t> ParseResult(Operation operation, std::string_view text);

// What a result of `operation` is written as, for messages: "0 or 1" or "8 hex digits".
std::string_view ResultShape(Operation operation);

}  // namespace fpw
