/*
 * Reads vector text line by line into cases and stops at the first line it cannot read.
 * VectorReader::Next passes each line that is not blank or a comment to ReadLine, which picks the
 * layout from the first field and the number of fields. The helpers return a message on failure
 * and nothing on success, and Next adds the line number to it. An operation must be stored in the
 * case before its expected result is read, because the result's form depends on it.
 */
#include "check/cases/VectorFile.h"

#include <span>
#include <string>

#include "core/model/HexWord.h"
#include "core/model/ResultText.h"
#include "text/PrintableText.h"

namespace fpw {
namespace {

constexpr std::string_view kFormats =
    "a vector line is AAAAAAAA<op>BBBBBBBB [ZZZZZZZZ], or AAAAAAAA BBBBBBBB [ZZZZZZZZ FF] "
    "with --op";

constexpr const char* kOperandNames[] = {"operand a", "operand b", "operand c"};

std::string NotHex(std::string_view what, std::string_view field) {
  return std::string(what) + " '" + EscapeBytes(field) + "' is not 8 hex digits";
}

// The line of `operation` without an operator, for messages: "A B C [Z FF]".
std::string OperandLayout(Operation operation) {
  std::string layout;
  // The letter is added to a std::string because a char plus a plain literal would be pointer
  // arithmetic. For sqrt the layout comes out as "A [Z FF]".
  for (int i = 0; i < InfoOf(operation).operand_count; ++i) layout += "ABC"[i] + std::string(" ");
  return layout + "[Z FF]";
}

// The operands of `test_case` from `fields`, as many as its operation takes.
std::optional<std::string> ReadOperands(std::span<const std::string_view> fields,
                                        OperationCase& test_case) {
  // The caller passes exactly the operand fields, at most three, as kOperandNames has three
  // entries. After a bad field the operands before it are already stored, so the case is not to be
  // used.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::optional<std::uint32_t> operand = ParseHexWord(fields[i]);
    if (!operand) return NotHex(kOperandNames[i], fields[i]);
    test_case.operands[i] = *operand;
  }
  return std::nullopt;
}

// Needs the operation in `vector` already set: for a comparison the field must be 0 or 1, for sqrt
// 8 hex digits.
std::optional<std::string> ReadExpected(std::string_view field, VectorCase& vector) {
  const Operation operation = vector.test_case.operation;
  vector.expected = ParseResult(operation, field);
  if (vector.expected) return std::nullopt;
  return "expected result '" + EscapeBytes(field) + "' is not " +
         std::string(ResultShape(operation));
}

// A line that starts with an operation's name: its operands and perhaps its result.
std::optional<std::string> ReadNamedLine(Operation operation,
                                         const std::vector<std::string_view>& fields,
                                         VectorCase& vector) {
  const auto count = static_cast<std::size_t>(InfoOf(operation).operand_count);
  // The name itself takes one field, and this layout has no place for flags: sqrt allows 2 or 3
  // fields, fma 4 or 5.
  if (fields.size() != count + 1 && fields.size() != count + 2) {
    return std::to_string(fields.size()) + " fields: a line of " +
           std::string(InfoOf(operation).name) + " is its name, " + std::to_string(count) +
           " operand" + (count == 1 ? "" : "s") + " and perhaps the expected result";
  }
  vector.test_case.operation = operation;
  if (auto message = ReadOperands(std::span(fields).subspan(1, count), vector.test_case)) {
    return message;
  }
  if (fields.size() > count + 1) return ReadExpected(fields.back(), vector);
  return std::nullopt;
}

// A line of the operands of `operation`, alone or with the expected result and flags.
std::optional<std::string> ReadOperandLine(Operation operation,
                                           const std::vector<std::string_view>& fields,
                                           VectorCase& vector) {
  const auto count = static_cast<std::size_t>(InfoOf(operation).operand_count);
  // Result and flags come together or not at all. For + that means 2 or 4 fields, so three words,
  // the operands and a result without flags, are refused.
  if (fields.size() != count && fields.size() != count + 2) {
    // An operation with a symbol can also be written as a case line with that symbol, so its
    // message shows both general layouts.
    if (InfoOf(operation).symbol != '\0') {
      return std::to_string(fields.size()) + " fields: " + std::string(kFormats);
    }
    return std::to_string(fields.size()) + " fields: a line of " +
           std::string(InfoOf(operation).name) + " is " + OperandLayout(operation) +
           ", or a case line";
  }
  vector.test_case.operation = operation;
  if (auto message = ReadOperands(std::span(fields).first(count), vector.test_case)) {
    return message;
  }
  if (fields.size() == count) return std::nullopt;
  if (auto message = ReadExpected(fields[count], vector)) return message;
  // Two hex digits are at most 0xFF, so the narrowing to 8 bits below loses nothing.
  const std::optional<std::uint32_t> flags = ParseHexWord(fields[count + 1], 2);
  if (!flags) {
    return "flags '" + EscapeBytes(fields[count + 1]) + "' are not 2 hex digits";
  }
  vector.expected_flags = static_cast<std::uint8_t>(*flags);
  return std::nullopt;
}

// One line into `vector`; the message of what is wrong, or nothing.
std::optional<std::string> ReadLine(std::string_view line, std::optional<Operation> op,
                                    VectorCase& vector) {
  // There is at least one field to look at, because Next skips blank lines before calling this.
  const std::vector<std::string_view> fields = SplitFields(line);
  // A leading name decides the operation even when `op` is given. Operations that have a symbol
  // are left out here, and their lines go on to the tests below.
  if (const std::optional<Operation> named = ParseOperation(fields[0]);
      named && InfoOf(*named).symbol == '\0') {
    return ReadNamedLine(*named, fields, vector);
  }
  // A case line's first field is 8 + 1 + 8 = 17 characters. With `op` set, a single field of
  // another length is taken as an operand, as "40800000" is for sqrt. Without `op` nothing else
  // could be meant, so any single field is tried as a case and gets that message.
  const bool case_line = fields.size() == 1 ? fields[0].size() == 17 || !op
                                            : fields.size() == 2 && fields[0].size() == 17;
  if (case_line) {
    const std::optional<OperationCase> test_case = ParseCaseLine(fields[0]);
    if (!test_case) {
      return "'" + EscapeBytes(fields[0]) +
             "' is not a case: 8 hex digits, one of + - * /, 8 hex digits";
    }
    vector.test_case = *test_case;
    if (fields.size() == 2) return ReadExpected(fields[1], vector);
    return std::nullopt;
  }
  if (!op) {
    // Two and four fields are what a two-operand operation has without and with its result and
    // flags, so the likely cause is a missing --op.
    if (fields.size() == 2 || fields.size() == 4) {
      return "a line of operands without an operator needs --op";
    }
    return std::to_string(fields.size()) + " fields: " + std::string(kFormats);
  }
  return ReadOperandLine(*op, fields, vector);
}

}  // namespace

bool VectorReader::Next(VectorCase& vector) {
  // An error is final: later calls return false without reading on, so no case after a bad line is
  // given out.
  if (error_) return false;
  std::string_view line;
  while (lines_.Next(line)) {
    if (IsBlankOrComment(line)) continue;
    // Every member is reset, since callers may reuse one VectorCase and a line without a result or
    // flags must not keep those of an earlier line.
    vector = {lines_.line_number(), 0, {}, std::nullopt, std::nullopt};
    if (std::optional<std::string> message = ReadLine(line, op_, vector)) {
      error_ = ReadError{lines_.line_number(), std::move(*message)};
      return false;
    }
    return true;
  }
  // The lines can also end because the line reader itself failed. That is reported at the line
  // after the last one it counted.
  if (lines_.error()) error_ = ReadError{lines_.line_number() + 1, *lines_.error()};
  return false;
}

VectorReadResult ReadVectorFile(std::string_view text, std::optional<Operation> op) {
  LineReader lines(text);
  VectorReader reader(lines, op);
  VectorReadResult read;
  VectorCase vector;
  while (reader.Next(vector)) read.cases.push_back(vector);
  // Next returns false both at the end and on an error, so only the reader's error tells the two
  // apart.
  read.error = reader.error();
  if (read.error) read.cases.clear();
  return read;
}

}  // namespace fpw
