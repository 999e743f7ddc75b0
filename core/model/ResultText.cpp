/*
 * Writes and reads a result as text, with IsComparison choosing between one digit and eight hex
 * digits.
 */
#include "core/model/ResultText.h"

#include "core/model/HexWord.h"

namespace fpw {
namespace {

bool IsComparison(Operation operation) { return InfoOf(operation).result == ValueKind::kBoolean; }

}  // namespace

std::string FormatResult(Operation operation, std::uint32_t value) {
  // No terminator is needed: the string is built from the start of the buffer and the end that
  // WriteResult returns.
  char text[8];
  return std::string(text, WriteResult(operation, value, text));
}

char* WriteResult(Operation operation, std::uint32_t value, char* out) {
  if (!IsComparison(operation)) return WriteHexDigits(value, 8, out);
  *out = value != 0 ? '1' : '0';
  return out + 1;
}

std::optional<std::uint32_t> ParseResult(Operation operation, std::string_view text) {
  if (!IsComparison(operation)) return ParseHexWord(text);
  // The match is exact, so 00000001 is refused for a comparison.
  if (text == "0") return 0;
  if (text == "1") return 1;
  return std::nullopt;
}

std::string_view ResultShape(Operation operation) {
  return IsComparison(operation) ? "0 or 1" : "8 hex digits";
}

}  // namespace fpw
