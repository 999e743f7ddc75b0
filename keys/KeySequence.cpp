/*
 * Scans the text once from left to right, trying the Enter name, then a braced character, then the
 * plain character. Each match moves the position past what it used, so malformed braces simply
 * fall through to literal typing.
 */
#include "keys/KeySequence.h"

#include <cstddef>

#include "core/window/Characters.h"

namespace fpw {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr std::u16string_view kEnterName = u"{ENTER}";

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Decodes the character that starts at `pos`; `length` receives its code units (1 or 2).
char32_t DecodeAt(std::u16string_view text, std::size_t pos, std::size_t& length) {
  length = CharacterLength(text, pos);
  if (length == 2) {
    // For D83D DE00 this gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return 0x10000 + ((static_cast<char32_t>(text[pos]) - 0xD800) << 10) +
           (static_cast<char32_t>(text[pos + 1]) - 0xDC00);
  }
  return IsSurrogate(text[pos]) ? kReplacementCharacter : text[pos];
}

}  // namespace

std::vector<Keystroke> ParseKeySequence(std::u16string_view sequence) {
  std::vector<Keystroke> keys;
  std::size_t pos = 0;
  while (pos < sequence.size()) {
    // Near the end substr returns a shorter piece, which compares unequal.
    if (sequence.substr(pos, kEnterName.size()) == kEnterName) {
      keys.push_back(Keystroke::Enter());
      pos += kEnterName.size();
      continue;
    }
    std::size_t length = 0;
    const char32_t c = DecodeAt(sequence, pos, length);
    if (c == U'{' && pos + 1 < sequence.size()) {
      std::size_t inner_length = 0;
      const char32_t inner = DecodeAt(sequence, pos + 1, inner_length);
      // In "{{}" close is 2, a brace, so '{' is typed; in "{}" the inner character is '}' and
      // close is past the end, so both are typed literally.
      const std::size_t close = pos + 1 + inner_length;
      if (close < sequence.size() && sequence[close] == u'}') {
        keys.push_back(Keystroke::Character(inner));
        pos = close + 1;
        continue;
      }
    }
    keys.push_back(Keystroke::Character(c));
    // After an unmatched "{" only that brace is consumed, so "{{ENTER}" gives '{' and then Enter.
    pos += length;
  }
  return keys;
}

}  // namespace fpw
