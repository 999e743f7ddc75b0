/*
 * One pass from left to right builds a word in a buffer and moves it to the list when a blank or
 * the end closes it. Quoted and bare pieces that touch share the buffer, so a'b c'd is the one
 * word "ab cd". Each failure sets the error before it returns nothing.
 */
#include "check/link/CommandWords.h"

namespace fpw {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool EscapableInDoubleQuotes(char c) {
  return c == '$' || c == '`' || c == '"' || c == '\\' || c == '\n';
}

}  // namespace

std::optional<std::vector<std::string>> SplitCommandWords(std::string_view command,
                                                          std::string& error) {
  std::vector<std::string> words;
  std::string word;
  // A word begins at its first character or quote, so that '' is a word of its own.
  bool in_word = false;
  for (std::size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (IsBlank(c)) {
      if (in_word) words.push_back(std::move(word));
      // A moved-from string has no specified value, so the clear makes the next word start empty.
      word.clear();
      in_word = false;
      continue;
    }
    in_word = true;
    if (c == '\\') {
      if (++i == command.size()) {
        error = "a backslash at the end of the command";
        return std::nullopt;
      }
      // A backslash before a newline joins the lines.
      if (command[i] != '\n') word += command[i];
    } else if (c == '\'') {
      const std::size_t end = command.find('\'', i + 1);
      if (end == std::string_view::npos) {
        error = "a single quote without its end";
        return std::nullopt;
      }
      word.append(command.substr(i + 1, end - i - 1));
      // The loop's own ++i then steps past the closing quote.
      i = end;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i == command.size()) {
          error = "a double quote without its end";
          return std::nullopt;
        }
        if (command[i] == '"') break;
        // Before other characters the backslash stays: "a\b" keeps all three.
        if (command[i] == '\\' && i + 1 < command.size() &&
            EscapableInDoubleQuotes(command[i + 1])) {
          ++i;
          // The joined line adds neither character, and continue still advances i.
          if (command[i] == '\n') continue;
        }
        word += command[i];
      }
    } else {
      word += c;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

}  // namespace fpw
