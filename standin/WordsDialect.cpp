#include "standin/WordsDialect.h"

#include <array>
#include <cstdio>
#include <vector>

#include "core/HexWord.h"

namespace fpw {
namespace {

struct Word {
  std::string_view text;
  char op;
};
constexpr Word kOperatorWords[] = {{"ADD", '+'}, {"SUB", '-'}, {"MUL", '*'}, {"DIV", '/'}};

struct ModeWord {
  std::string_view text;
  Rounding rounding;
};
constexpr ModeWord kModeWords[] = {{"RNE", Rounding::kNearEven},
                                   {"RMM", Rounding::kNearMaxMag},
                                   {"RTZ", Rounding::kMinMag},
                                   {"RDN", Rounding::kMin},
                                   {"RUP", Rounding::kMax}};

bool SameWord(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 32) : text[i];
    if (c != upper[i]) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<WordsCase> ParseWordsCase(std::string_view line) {
  std::array<std::string_view, 4> words;
  std::size_t count = 0;
  for (std::size_t i = 0; i < line.size();) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    if (count == words.size()) return std::nullopt;
    words[count++] = line.substr(i, end - i);
    i = end;
  }
  if (count < 3) return std::nullopt;
  WordsCase words_case;
  const Word* op = nullptr;
  for (const Word& word : kOperatorWords) {
    if (SameWord(words[0], word.text)) op = &word;
  }
  const auto a = ParseHexWord(words[1]);
  const auto b = ParseHexWord(words[2]);
  if (op == nullptr || !a || !b) return std::nullopt;
  words_case.test_case = {*a, op->op, *b};
  if (count == 4) {
    for (const ModeWord& mode : kModeWords) {
      if (SameWord(words[3], mode.text)) words_case.rounding = mode.rounding;
    }
    if (!words_case.rounding) return std::nullopt;
  }
  return words_case;
}

void AppendWordsAnswer(std::uint32_t pattern, std::uint8_t flags, std::string& out) {
  char flag_digits[3];
  std::snprintf(flag_digits, sizeof flag_digits, "%02X", flags);
  out += "= ";
  out += FormatHexWord(pattern);
  out += ' ';
  out += flag_digits;
}

}  // namespace fpw
