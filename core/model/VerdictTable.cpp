/*
 * Finds a verdict by its name, and checks at compile time that each table row stands at its enum
 * value.
 */
#include "core/model/VerdictTable.h"

namespace fpw {
namespace {

constexpr bool RowsInEnumOrder() {
  for (std::size_t i = 0; i < kVerdictTable.size(); ++i) {
    if (static_cast<std::size_t>(kVerdictTable[i].verdict) != i) return false;
  }
  return true;
}
static_assert(RowsInEnumOrder(), "VerdictRowOf indexes the table by the enum");

}  // namespace

std::optional<Verdict> ParseVerdictName(std::string_view name) {
  for (const VerdictRow& row : kVerdictTable) {
    // The whole name must match, case included: "Pass" gives nothing.
    if (row.name == name) return row.verdict;
  }
  return std::nullopt;
}

}  // namespace fpw
