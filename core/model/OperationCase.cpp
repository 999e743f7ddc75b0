#include "core/model/OperationCase.h"

#include <cstddef>

#include "core/model/HexWord.h"

namespace fpw {
namespace {

constexpr std::size_t kHexDigits = 8;

}  // namespace

std::string FormatOperationLine(const OperationCase& test_case) {
  if (const std::optional<TestCase> symbol_case = ToTestCase(test_case)) {
    return FormatCaseLine(*symbol_case);
  }
  const OperationInfo& info = InfoOf(test_case.operation);
  std::string line(info.name);
  for (int i = 0; i < info.operand_count; ++i) {
    line += ' ';
    line += FormatHexWord(test_case.operands[static_cast<std::size_t>(i)]);
  }
  return line;
}

std::optional<OperationCase> ParseOperationLine(std::string_view line) {
  if (const std::optional<TestCase> symbol_case = ParseCaseLine(line)) {
    return FromTestCase(*symbol_case);
  }
  const std::size_t name_end = line.find(' ');
  if (name_end == std::string_view::npos) return std::nullopt;
  const std::optional<Operation> operation = ParseOperation(line.substr(0, name_end));
  if (!operation || InfoOf(*operation).symbol != '\0') return std::nullopt;

  OperationCase test_case{*operation, {}};
  std::string_view rest = line.substr(name_end);
  for (int i = 0; i < InfoOf(*operation).operand_count; ++i) {
    if (rest.size() < kHexDigits + 1 || rest[0] != ' ') return std::nullopt;
    const std::optional<std::uint32_t> operand = ParseHexWord(rest.substr(1, kHexDigits));
    if (!operand) return std::nullopt;
    test_case.operands[static_cast<std::size_t>(i)] = *operand;
    rest.remove_prefix(kHexDigits + 1);
  }
  if (!rest.empty()) return std::nullopt;
  return test_case;
}

OperationCase FromTestCase(const TestCase& test_case) {
  return {OperationOfSymbol(test_case.op).value_or(Operation::kAdd), {test_case.a, test_case.b, 0}};
}

std::optional<TestCase> ToTestCase(const OperationCase& test_case) {
  const char symbol = InfoOf(test_case.operation).symbol;
  if (symbol == '\0') return std::nullopt;
  return TestCase{test_case.operands[0], symbol, test_case.operands[1]};
}

}  // namespace fpw
