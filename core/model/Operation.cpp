/*
 * Looks operations up in the kOperations table by name or symbol, and picks the text that stands
 * for one.
 */
#include "core/model/Operation.h"

namespace fpw {

// InfoOf uses the enum value as the row index, so a row out of place would describe another
// operation; here it stops the build.
static_assert(
    [] {
      for (std::size_t i = 0; i < kOperations.size(); ++i) {
        if (static_cast<std::size_t>(kOperations[i].operation) != i) return false;
      }
      return true;
    }(),
    "the table stands in the order of the enum");

std::optional<Operation> ParseOperation(std::string_view name_or_symbol) {
  for (const OperationInfo& info : kOperations) {
    if (name_or_symbol == info.name) return info.operation;
    // Without the '\0' test, a text of one null character would match the first row without a
    // symbol, sqrt.
    if (info.symbol != '\0' && name_or_symbol == std::string_view(&info.symbol, 1)) {
      return info.operation;
    }
  }
  return std::nullopt;
}

std::string_view OperationLabel(Operation operation) {
  const OperationInfo& info = InfoOf(operation);
  // The view points into the static table through the reference; a local copy of the row would
  // leave it dangling.
  return info.symbol != '\0' ? std::string_view(&info.symbol, 1) : info.name;
}

std::string_view OperationLongName(Operation operation) {
  const OperationInfo& info = InfoOf(operation);
  return info.long_name.empty() ? info.name : info.long_name;
}

std::optional<Operation> OperationOfSymbol(char symbol) {
  for (const OperationInfo& info : kOperations) {
    if (info.symbol != '\0' && info.symbol == symbol) return info.operation;
  }
  return std::nullopt;
}

}  // namespace fpw
