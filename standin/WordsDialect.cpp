/*
 * Reads a line of command words into a case and writes the answer line for a result.
 * ParseWordsCase splits the line at blanks; the first word selects the operation, and that
 * operation's operand count decides how many words may follow. A line that breaks a rule at any
 * step gives nothing, never a half-filled case. AppendWordsAnswer adds to the end of the caller's
 * string and writes no line end.
 */
#include "standin/WordsDialect.h"

#include <array>
#include <cstdio>

#include "core/model/HexWord.h"

namespace fpw {
namespace {

// The operation word, the most operands any operation takes, and a mode.
constexpr std::size_t kMostWords = 5;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Both sides are folded to upper case, so it does not matter which case the tables spell their
// names in.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// An operation's name in either case: ADD SUB MUL DIV for the four operators.
std::optional<Operation> OperationOfWord(std::string_view word) {
  for (const OperationInfo& info : kOperations) {
    if (SameWord(word, info.name)) return info.operation;
  }
  return std::nullopt;
}

std::optional<Rounding> RoundingOfWord(std::string_view word) {
  for (const RoundingInfo& info : kRoundingTable) {
    if (SameWord(word, info.word)) return info.rounding;
  }
  return std::nullopt;
}

}  // namespace

std::optional<WordsCase> ParseWordsCase(std::string_view line) {
  std::array<std::string_view, kMostWords> words;
  std::size_t count = 0;
  for (std::size_t i = 0; i < line.size();) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    // A sixth word is refused here, before it could be stored past the end of the array.
    if (count == words.size()) return std::nullopt;
    words[count++] = line.substr(i, end - i);
    i = end;
  }
  if (count == 0) return std::nullopt;
  const std::optional<Operation> operation = OperationOfWord(words[0]);
  if (!operation) return std::nullopt;
  const auto operands = static_cast<std::size_t>(InfoOf(*operation).operand_count);
  // The count alone does not settle it: "SQRT 40800000 40800000" has three words and passes as one
  // operand and a mode, then fails below because 40800000 is no mode word.
  if (count != 1 + operands && count != 2 + operands) return std::nullopt;

  WordsCase words_case{{*operation, {}}, std::nullopt};
  for (std::size_t i = 0; i < operands; ++i) {
    const std::optional<std::uint32_t> operand = ParseHexWord(words[1 + i]);
    if (!operand) return std::nullopt;
    words_case.test_case.operands[i] = *operand;
  }
  if (count == 2 + operands) {
    // Without a mode word the field stays empty, which tells the caller that the line named none.
    words_case.rounding = RoundingOfWord(words[count - 1]);
    if (!words_case.rounding) return std::nullopt;
  }
  return words_case;
}

void AppendWordsAnswer(std::string_view result, std::uint8_t flags, std::string& out) {
  // Two digits and the terminating null: a byte never needs more, so 0x05 gives "05" and nothing
  // is cut.
  char flag_digits[3];
  std::snprintf(flag_digits, sizeof flag_digits, "%02X", flags);
  out += "= ";
  out += result;
  out += ' ';
  out += flag_digits;
}

}  // namespace fpw
