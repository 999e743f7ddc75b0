#include "check/cases/VectorFile.h"

#include <string>

#include "core/HexWord.h"
#include "core/PrintableText.h"

namespace fpw {
namespace {

constexpr std::string_view kFormats =
    "a vector line is AAAAAAAA<op>BBBBBBBB [ZZZZZZZZ], or AAAAAAAA BBBBBBBB [ZZZZZZZZ FF] "
    "with --op";

std::string NotHex(std::string_view what, std::string_view field) {
  return std::string(what) + " '" + Printable(field) + "' is not 8 hex digits";
}

// One line into `vector`; the message of what is wrong, or nothing.
std::optional<std::string> ReadLine(std::string_view line, std::optional<char> op,
                                    VectorCase& vector) {
  const std::vector<std::string_view> fields = SplitFields(line);
  const bool case_line = fields.size() == 1 || (fields.size() == 2 && fields[0].size() == 17);
  if (case_line) {
    const std::optional<TestCase> test_case = ParseCaseLine(fields[0]);
    if (!test_case) {
      return "'" + Printable(fields[0]) +
             "' is not a case: 8 hex digits, one of + - * /, 8 hex digits";
    }
    vector.test_case = *test_case;
  } else if (fields.size() == 2 || fields.size() == 4) {
    if (!op) return "a line of operands without an operator needs --op";
    const std::optional<std::uint32_t> a = ParseHexWord(fields[0]);
    const std::optional<std::uint32_t> b = ParseHexWord(fields[1]);
    if (!a) return NotHex("operand a", fields[0]);
    if (!b) return NotHex("operand b", fields[1]);
    vector.test_case = {*a, *op, *b};
    if (fields.size() == 4 && !ParseHexWord(fields[3], 2)) {
      return "flags '" + Printable(fields[3]) + "' are not 2 hex digits";
    }
  } else {
    return std::to_string(fields.size()) + " fields: " + std::string(kFormats);
  }
  const std::size_t expected_field = case_line ? 1 : 2;
  if (fields.size() > expected_field) {
    vector.expected = ParseHexWord(fields[expected_field]);
    if (!vector.expected) return NotHex("expected result", fields[expected_field]);
  }
  return std::nullopt;
}

}  // namespace

bool VectorReader::Next(VectorCase& vector) {
  if (error_) return false;
  std::string_view line;
  while (lines_.Next(line)) {
    if (IsBlankOrComment(line)) continue;
    vector = {lines_.line_number(), 0, {}, std::nullopt};
    if (std::optional<std::string> message = ReadLine(line, op_, vector)) {
      error_ = ReadError{lines_.line_number(), std::move(*message)};
      return false;
    }
    return true;
  }
  if (lines_.error()) error_ = ReadError{lines_.line_number() + 1, *lines_.error()};
  return false;
}

VectorReadResult ReadVectorFile(std::string_view text, std::optional<char> op) {
  LineReader lines(text);
  VectorReader reader(lines, op);
  VectorReadResult read;
  VectorCase vector;
  while (reader.Next(vector)) read.cases.push_back(vector);
  read.error = reader.error();
  if (read.error) read.cases.clear();
  return read;
}

}  // namespace fpw
