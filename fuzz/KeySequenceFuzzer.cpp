// The translation of a key sequence into keystrokes, on arbitrary UTF-16 text (unpaired
// surrogates included): it must be total, type only what the text holds, and read back
// unchanged the sequence that spells each of its keystrokes in braces.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "keys/KeySequence.h"

namespace {

using fpw::Keystroke;

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

void AppendUtf16(char32_t c, std::u16string& out) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
  }
}

// The sequence that names every keystroke explicitly: "{ENTER}", or "{" c "}".
std::u16string SpellInBraces(const std::vector<Keystroke>& keys) {
  std::u16string out;
  for (const Keystroke& key : keys) {
    if (key.kind == Keystroke::Kind::kEnter) {
      out += u"{ENTER}";
    } else {
      out += u'{';
      AppendUtf16(key.character, out);
      out += u'}';
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string sequence = fpw::fuzz::Utf16Units(data, size);
  const std::vector<Keystroke> keys = fpw::ParseKeySequence(sequence);

  FPW_FUZZ_CHECK(keys.size() <= sequence.size());
  std::u16string typed;
  bool replaced = false;
  for (const Keystroke& key : keys) {
    if (key.kind == Keystroke::Kind::kEnter) {
      FPW_FUZZ_CHECK(key.character == 0);
      FPW_FUZZ_CHECK(sequence.find(u"{ENTER}") != std::u16string::npos);
      continue;
    }
    FPW_FUZZ_CHECK(key.character <= 0x10FFFF && !IsSurrogate(key.character));
    replaced = replaced || key.character == kReplacementCharacter;
    AppendUtf16(key.character, typed);
  }
  // Without braces the keystrokes are the text's characters themselves.
  if (sequence.find(u'{') == std::u16string::npos && !replaced) {
    FPW_FUZZ_CHECK(typed == sequence);
  }
  FPW_FUZZ_CHECK(fpw::ParseKeySequence(SpellInBraces(keys)) == keys);
  return 0;
}
