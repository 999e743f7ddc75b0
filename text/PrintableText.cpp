#include "text/PrintableText.h"

#include <cstddef>

namespace fpw {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence of a printable character at the start of
// `text`; 0 when it starts with no such sequence.
std::size_t PrintableSequence(std::string_view text) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(0);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;   // the range of the second byte, narrowed where the lead
  unsigned char high = 0xBF;  // byte would allow an overlong form or a surrogate
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(at(i))) return 0;
  }
  // U+0080 to U+009F, the C1 controls, are no more printable than C0's.
  if (lead == 0xC2 && at(1) < 0xA0) return 0;
  return length;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string EscapeBytes(std::string_view raw) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(raw.size());
  while (!raw.empty()) {
    if (raw.front() == '\\') {
      text += "\\\\";
      raw.remove_prefix(1);
      continue;
    }
    if (const std::size_t length = PrintableSequence(raw); length > 0) {
      text.append(raw.substr(0, length));
      raw.remove_prefix(length);
      continue;
    }
    const auto byte = static_cast<unsigned char>(raw.front());
    text += "\\x";
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
    raw.remove_prefix(1);
  }
  return text;
}

std::string UnescapeBytes(std::string_view text) {
  std::string raw;
  raw.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      raw += '\\';
      ++i;
    } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
               HexDigit(text[i + 2]) >= 0 && HexDigit(text[i + 3]) >= 0) {
      raw += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
      i += 3;
    } else {
      raw += text[i];
    }
  }
  return raw;
}

}  // namespace fpw
