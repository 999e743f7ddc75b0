/*
 * Runs ParseKeySequence over a table of UTF-16 strings and compares each result with the full list
 * of expected keystrokes. Braces turn one enclosed character, or the upper-case word ENTER, into a
 * single keystroke; the table's other brace forms are typed literally. An unpaired surrogate is
 * expected to come out as U+FFFD.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys/KeySequence.h"

namespace fpw {
namespace {

Keystroke C(char32_t c) { return Keystroke::Character(c); }
const Keystroke kEnter = Keystroke::Enter();

struct SequenceCase {
  const char* name;
  std::u16string sequence;
  // Order and count matter too: u"{ab}" must give four keystrokes, not one.
  std::vector<Keystroke> keys;
};

TEST(ParseKeySequence, Table) {
  // U+1F600 takes two UTF-16 units but must parse to one keystroke, so inside braces it still
  // counts as a single character.
  const SequenceCase cases[] = {
      {"empty types nothing", u"", {}},
      {"a digit", u"7", {C('7')}},
      {"lower case kept", u"f", {C('f')}},
      {"plus in braces", u"{+}", {C('+')}},
      {"enter", u"{ENTER}", {kEnter}},
      {"enter is upper case only",
       u"{enter}",
       {C('{'), C('e'), C('n'), C('t'), C('e'), C('r'), C('}')}},
      {"an open brace alone", u"{", {C('{')}},
      {"a close brace alone", u"}", {C('}')}},
      {"empty braces", u"{}", {C('{'), C('}')}},
      {"open brace in braces", u"{{}", {C('{')}},
      {"close brace in braces", u"{}}", {C('}')}},
      {"two characters in braces are literal", u"{ab}", {C('{'), C('a'), C('b'), C('}')}},
      {"unclosed", u"{a", {C('{'), C('a')}},
      {"key syntax characters are literal",
       u"^%~()+",
       {C('^'), C('%'), C('~'), C('('), C(')'), C('+')}},
      {"mixed", u"a{+}b{ENTER}", {C('a'), C('+'), C('b'), kEnter}},
      {"enter inside a longer text", u"x{ENTER}{ENTER}", {C('x'), kEnter, kEnter}},
      {"non-ASCII", u"\u00E9\u20AC", {C(0xE9), C(0x20AC)}},
      {"surrogate pair is one character", u"\U0001F600", {C(0x1F600)}},
      {"surrogate pair in braces", u"{\U0001F600}", {C(0x1F600)}},
      {"lone high surrogate", std::u16string(1, char16_t{0xD83D}), {C(0xFFFD)}},
      {"lone low surrogate in braces", std::u16string{u'{', char16_t{0xDE00}, u'}'}, {C(0xFFFD)}},
      {"high surrogate before a brace", std::u16string{u'{', char16_t{0xD83D}, u'}'}, {C(0xFFFD)}},
  };
  for (const SequenceCase& c : cases) {
    // Names the row in a failure message, as all rows share one EXPECT_EQ.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseKeySequence(c.sequence), c.keys);
  }
}

}  // namespace
}  // namespace fpw
