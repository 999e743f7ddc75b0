/*
 * Reads the answer out of one unit line, keeping no state between lines. Both line functions cut
 * at the same ASCII letters and digits, so a prompt has no token and ReadHexToken calls it
 * garbled: a caller that skips prompts must test IsBlankOrPrompt first.
 */
#include "check/link/LineProtocol.h"

#include <algorithm>
#include <optional>

#include "core/model/HexWord.h"

namespace fpw {
namespace {

constexpr std::size_t kPatternDigits = 8;

bool IsAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The pattern of a token of exactly eight hex digits, with or without a 0x in front.
std::optional<std::uint32_t> TokenPattern(std::string_view token) {
  // The size test comes first, so both prefix characters exist: "0x3F800000" has ten and leaves
  // "3F800000".
  if (token.size() == kPatternDigits + 2 && token[0] == '0' &&
      (token[1] == 'x' || token[1] == 'X')) {
    token.remove_prefix(2);
  }
  return ParseHexWord(token, kPatternDigits);
}

}  // namespace

bool IsBlankOrPrompt(std::string_view line) {
  return std::none_of(line.begin(), line.end(), IsAlnum);
}

LineMeaning ReadHexToken(std::string_view line) {
  std::optional<std::uint32_t> found;
  int tokens_found = 0;
  int tokens = 0;
  std::string_view last_token;
  for (std::size_t i = 0; i < line.size();) {
    if (!IsAlnum(line[i])) {
      ++i;
      continue;
    }
    // Takes the whole run, so nine hex digits in a row are one token, not a pattern plus a rest.
    std::size_t end = i;
    while (end < line.size() && IsAlnum(line[end])) ++end;
    last_token = line.substr(i, end - i);
    ++tokens;
    if (const auto pattern = TokenPattern(last_token)) {
      found = pattern;
      ++tokens_found;
    }
    i = end;
  }
  LineMeaning meaning;
  // Counts every token, not just patterns: "= 1" is a lone digit, "1 ok" is garbled.
  if (tokens == 1 && (last_token == "0" || last_token == "1")) {
    meaning.kind = LineMeaning::Kind::kPattern;
    meaning.pattern = last_token == "1" ? 1 : 0;
    meaning.lone_digit = true;
    return meaning;
  }
  // The same pattern twice also counts as two, hence garbled.
  meaning.kind = tokens_found == 1 ? LineMeaning::Kind::kPattern : LineMeaning::Kind::kGarbled;
  if (tokens_found == 1) meaning.pattern = *found;
  return meaning;
}

}  // namespace fpw
