#include "core/model/Rounding.h"

#include <algorithm>
#include <cstddef>

namespace fpw {
namespace {

constexpr std::array<std::string_view, kRoundings.size()> kRoundingNames = {
    "near_even", "near_maxMag", "minMag", "min", "max", "odd"};

}  // namespace

std::optional<Rounding> ParseRounding(std::string_view name) {
  const auto found = std::find(kRoundingNames.begin(), kRoundingNames.end(), name);
  if (found == kRoundingNames.end()) return std::nullopt;
  return static_cast<Rounding>(found - kRoundingNames.begin());
}

std::string_view RoundingName(Rounding rounding) {
  return kRoundingNames[static_cast<std::size_t>(rounding)];
}

}  // namespace fpw
