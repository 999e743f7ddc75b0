#include "keys/KeySequence.h"

#include <cstddef>

namespace fpw {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr std::u16string_view kEnterName = u"{ENTER}";

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Decodes the character that starts at `pos`; `length` receives its code units (1 or 2).
char32_t DecodeAt(std::u16string_view text, std::size_t pos, std::size_t& length) {
  const char16_t unit = text[pos];
  if (IsHighSurrogate(unit) && pos + 1 < text.size() && IsLowSurrogate(text[pos + 1])) {
    length = 2;
    return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
           (static_cast<char32_t>(text[pos + 1]) - 0xDC00);
  }
  length = 1;
  if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) return kReplacementCharacter;
  return unit;
}

}  // namespace

std::vector<Keystroke> ParseKeySequence(std::u16string_view sequence) {
  std::vector<Keystroke> keys;
  std::size_t pos = 0;
  while (pos < sequence.size()) {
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
      const std::size_t close = pos + 1 + inner_length;
      if (close < sequence.size() && sequence[close] == u'}') {
        keys.push_back(Keystroke::Character(inner));
        pos = close + 1;
        continue;
      }
    }
    keys.push_back(Keystroke::Character(c));
    pos += length;
  }
  return keys;
}

}  // namespace fpw
