/*
 * Splits UTF-16 text into characters by stepping from the front with CharacterLength, so counting
 * and indexing both take time linear in the text.
 */
#include "core/window/Characters.h"

namespace fpw {
namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::size_t CharacterLength(std::u16string_view text, std::size_t pos) {
  // The bounds check comes before the read of the next unit, so a high surrogate that ends the
  // text counts as 1.
  return IsHighSurrogate(text[pos]) && pos + 1 < text.size() && IsLowSurrogate(text[pos + 1]) ? 2
                                                                                              : 1;
}

std::size_t CharacterCount(std::u16string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += CharacterLength(text, pos)) ++count;
  return count;
}

std::u16string_view CharacterAt(std::u16string_view text, std::size_t index) {
  std::size_t pos = 0;
  for (std::size_t i = 0; pos < text.size(); ++i) {
    const std::size_t length = CharacterLength(text, pos);
    if (i == index) return text.substr(pos, length);
    pos += length;
  }
  return {};
}

}  // namespace fpw
