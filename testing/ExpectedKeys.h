#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "testing/FakePlatform.h"

namespace fpw::testing {

using KeyList = std::vector<std::u16string>;

// One sequence per character: u"3F8" -> {u"3", u"F", u"8"}.
inline KeyList Characters(std::u16string_view text) {
  KeyList keys;
  for (char16_t unit : text) keys.emplace_back(1, unit);
  return keys;
}

// `count` empty sequences.
inline KeyList Empty(int count) { return KeyList(static_cast<std::size_t>(count)); }

inline KeyList Join(std::initializer_list<KeyList> parts) {
  KeyList joined;
  for (const KeyList& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// A generated line as it is typed: "00000001+3F800000" -> "0", ..., "1", "{+}", "3", ...,
// "{ENTER}".
inline KeyList LineKeys(std::u16string_view line) {
  KeyList keys;
  for (std::u16string& key : Characters(line)) keys.push_back(key == u"+" ? u"{+}" : key);
  keys.emplace_back(u"{ENTER}");
  return keys;
}

// The sequences sent one keystroke pause (100 ms) apart, the first at `start_ms`.
inline std::vector<TimedKeys> Paced(const KeyList& keys, int start_ms) {
  std::vector<TimedKeys> paced;
  for (const std::u16string& key : keys) {
    paced.push_back({start_ms, key});
    start_ms += 100;
  }
  return paced;
}

}  // namespace fpw::testing
