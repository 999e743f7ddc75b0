#pragma once

#include <cstddef>
#include <string_view>

namespace fpw {

// Texts are held in UTF-16, the way the window toolkit holds them, but counted and indexed
// in characters as the user sees them in a box: a surrogate pair (an emoji, for example)
// is one character, and so is a lone surrogate.
//   CharacterCount(u"+-")            -> 2
//   CharacterCount(u"+\U0001F600")   -> 2
//   CharacterAt(u"1\U0001F6002", 1)  -> u"\U0001F600"
//   CharacterAt(u"12", 5)            -> u""

// The code units (1 or 2) of the character that starts at unit `pos`; `pos` < size.
std::size_t CharacterLength(std::u16string_view text, std::size_t pos);

std::size_t CharacterCount(std::u16string_view text);

// The code units of the character at `index` (from 0); empty past the end of the text.
std::u16string_view CharacterAt(std::u16string_view text, std::size_t index);

}  // namespace fpw
