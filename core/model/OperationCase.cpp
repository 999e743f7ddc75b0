/*
 * Writes a test case as one line of text and parses it back. Operations with a symbol take the
 * form 3F800000+40000000, the others a name followed by their operands, as in sqrt 40800000.
 * Parsing tries the symbol form first, then the named one, and gives nothing for a line that fits
 * neither exactly.
 */
#include "core/model/OperationCase.h"

#include <cstddef>

#include "core/model/HexWord.h"

namespace fpw {
namespace {

constexpr std::size_t kHexDigits = 8;
constexpr std::size_t kCaseLineLength = 2 * kHexDigits + 1;

}  // namespace

std::string FormatOperationLine(const OperationCase& test_case) {
  const OperationInfo& info = InfoOf(test_case.operation);
  if (info.symbol != '\0') {
    // Every row of the table with a symbol takes two operands, so no count is needed here.
    return FormatHexWord(test_case.operands[0]) + info.symbol +
           FormatHexWord(test_case.operands[1]);
  }
  std::string line(info.name);
  for (int i = 0; i < info.operand_count; ++i) {
    line += ' ';
    line += FormatHexWord(test_case.operands[static_cast<std::size_t>(i)]);
  }
  return line;
}

std::optional<OperationCase> ParseOperationLine(std::string_view line) {
  if (std::optional<OperationCase> symbol_case = ParseCaseLine(line)) return symbol_case;
  const std::size_t name_end = line.find(' ');
  if (name_end == std::string_view::npos) return std::nullopt;
  const std::optional<Operation> operation = ParseOperation(line.substr(0, name_end));
  // ParseOperation also knows "add" and "+", but those operations are accepted only in the symbol
  // form.
  if (!operation || InfoOf(*operation).symbol != '\0') return std::nullopt;

  OperationCase test_case{*operation, {}};
  // The rest keeps its leading space, so each operand consumes nine characters: the space and
  // eight digits.
  std::string_view rest = line.substr(name_end);
  for (int i = 0; i < InfoOf(*operation).operand_count; ++i) {
    if (rest.size() < kHexDigits + 1 || rest[0] != ' ') return std::nullopt;
    const std::optional<std::uint32_t> operand = ParseHexWord(rest.substr(1, kHexDigits));
    if (!operand) return std::nullopt;
    test_case.operands[static_cast<std::size_t>(i)] = *operand;
    rest.remove_prefix(kHexDigits + 1);
  }
  // Anything left over, even a trailing space, rejects the line.
  if (!rest.empty()) return std::nullopt;
  return test_case;
}

std::optional<OperationCase> ParseCaseLine(std::string_view line) {
  if (line.size() != kCaseLineLength) return std::nullopt;
  const std::optional<Operation> operation = OperationOfSymbol(line[kHexDigits]);
  const std::optional<std::uint32_t> a = ParseHexWord(line.substr(0, kHexDigits));
  const std::optional<std::uint32_t> b = ParseHexWord(line.substr(kHexDigits + 1));
  if (!operation || !a || !b) return std::nullopt;
  return OperationCase{*operation, {*a, *b, 0}};
}

}  // namespace fpw
