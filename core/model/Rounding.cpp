/*
 * Turns a rounding into its name and back through kRoundingNames; a compile-time check keeps each
 * table row at its enum value.
 */
#include "core/model/Rounding.h"

#include "core/model/FindName.h"

namespace fpw {

static_assert(
    [] {
      for (std::size_t i = 0; i < kRoundingTable.size(); ++i) {
        if (static_cast<std::size_t>(kRoundingTable[i].rounding) != i) return false;
      }
      return true;
    }(),
    "the table stands in the order of the enum");

std::optional<Rounding> ParseRounding(std::string_view name) {
  return FindName<Rounding>(kRoundingNames, name);
}

std::string_view RoundingName(Rounding rounding) {
  // The enum value is the index, so only the six enumerators may come in.
  return kRoundingNames[static_cast<std::size_t>(rounding)];
}

}  // namespace fpw
