/*
 * Converts 32-bit words to fixed-width hex text and back, reporting malformed text as an empty
 * optional.
 */
#include "core/model/HexWord.h"

namespace fpw {

std::string FormatHexWord(std::uint32_t word) {
  std::string text(8, '0');
  WriteHexDigits(word, 8, text.data());
  return text;
}

std::optional<std::uint32_t> ParseHexWord(std::string_view text, std::size_t digits) {
  if (digits < 1 || digits > 8 || text.size() != digits) return std::nullopt;
  std::uint32_t word = 0;
  for (const char c : text) {
    std::uint32_t value = 0;
    if (c >= '0' && c <= '9') {
      value = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      value = static_cast<std::uint32_t>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
      value = static_cast<std::uint32_t>(c - 'a' + 10);
    } else {
      return std::nullopt;
    }
    // At most eight digits arrive, so no digit read earlier is shifted out: "3F" gives 3, then 0x3
    // << 4 | 0xF = 0x3F.
    word = word << 4 | value;
  }
  return word;
}

}  // namespace fpw
