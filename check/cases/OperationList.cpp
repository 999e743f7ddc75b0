/*
 * Reads the operation list in its two spellings, a run of one-character symbols such as "+-" or
 * names separated by commas. IsNamedOperationList tells them apart for the other functions, so a
 * list must still be recognised the same way after NormalOperationList has rewritten it.
 */
#include "check/cases/OperationList.h"

#include <algorithm>

namespace fpw {
namespace {

// Empty items are kept: "a,,b" gives three, and an empty text gives one.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
  std::vector<std::string_view> items;
  while (true) {
    const std::size_t comma = text.find(',');
    items.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return items;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

// A name standing alone has no comma, so it has to parse as an operation; a single character
// counts as a symbol.
bool IsNamedOperationList(std::string_view ops) {
  return ops.find(',') != std::string_view::npos || (ops.size() > 1 && ParseOperation(ops));
}

std::optional<std::string> NormalOperationList(std::string_view text, std::string& error) {
  if (text.empty()) {
    error = "the set is empty";
    return std::nullopt;
  }
  // A symbol set is returned as it came, with no check of its characters.
  if (!IsNamedOperationList(text)) return std::string(text);
  std::vector<Operation> operations;
  for (const std::string_view item : SplitAtCommas(text)) {
    const std::optional<Operation> operation = ParseOperation(item);
    if (!operation) {
      error = "not an operation: '" + std::string(item) + "'";
      return std::nullopt;
    }
    operations.push_back(*operation);
  }
  // One operation without a symbol is enough to keep the commas for the whole list.
  const bool all_symbols = std::all_of(operations.begin(), operations.end(),
                                       [](Operation op) { return InfoOf(op).symbol != '\0'; });
  std::string ops;
  for (const Operation operation : operations) {
    if (!all_symbols && !ops.empty()) ops += ',';
    ops += OperationLabel(operation);
  }
  return ops;
}

// Reports no errors: whatever does not parse is taken as kAdd, and order and duplicates are kept.
std::vector<Operation> OperationsOf(std::string_view ops) {
  std::vector<Operation> operations;
  if (IsNamedOperationList(ops)) {
    for (const std::string_view item : SplitAtCommas(ops)) {
      operations.push_back(ParseOperation(item).value_or(Operation::kAdd));
    }
    return operations;
  }
  for (const char c : ops) operations.push_back(OperationOfSymbol(c).value_or(Operation::kAdd));
  return operations;
}

}  // namespace fpw
