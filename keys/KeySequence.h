#pragma once

#include <string_view>
#include <vector>

namespace fpw {

// One key to press: a character to type as itself, or Enter.
struct Keystroke {
  enum class Kind { kCharacter, kEnter };

  Kind kind = Kind::kCharacter;
  char32_t character = 0;  // the code point to type; 0 for Enter

  static constexpr Keystroke Character(char32_t c) { return {Kind::kCharacter, c}; }
  static constexpr Keystroke Enter() { return {Kind::kEnter, 0}; }
  friend constexpr bool operator==(const Keystroke&, const Keystroke&) = default;
};

// Translates a key sequence into the keys it presses. The rule is total: every input,
// however malformed, gives a list, read from left to right as
//   "{ENTER}"                    -> Enter (upper case only)
//   "{" X "}", X one character   -> X typed literally ("{+}" -> '+', "{{}" -> '{')
//   any other character          -> itself, literally; so "{", "}", "^", "%", "~",
//                                   "(", ")" and "+" never act as modifiers or names
// A surrogate pair is one character; a lone surrogate is typed as U+FFFD.
//   ""          -> nothing
//   "7"         -> '7'
//   "{ENTER}"   -> Enter
//   "a{+}b"     -> 'a' '+' 'b'
//   "{enter}"   -> '{' 'e' 'n' 't' 'e' 'r' '}'
//   "{}"        -> '{' '}'
std::vector<Keystroke> ParseKeySequence(std::u16string_view sequence);

}  // namespace fpw
