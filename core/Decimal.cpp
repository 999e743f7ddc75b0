/*
 * Reads a whole text as an unsigned decimal number no larger than a given maximum.
 */
#include "core/Decimal.h"

#include <charconv>

namespace fpw {

std::optional<std::uint64_t> ParseDecimal(std::string_view text, std::uint64_t maximum) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts no sign or leading space, and stops early at trailing characters, as in
  // 12x.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > maximum) {
    return std::nullopt;
  }
  return value;
}

}  // namespace fpw
