#include "core/model/Reading.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace fpw {
namespace {

constexpr std::array<std::string_view, 2> kReadingNames = {"workbench", "ieee"};

}  // namespace

std::optional<Reading> ParseReading(std::string_view name) {
  const auto found = std::find(kReadingNames.begin(), kReadingNames.end(), name);
  if (found == kReadingNames.end()) return std::nullopt;
  return static_cast<Reading>(found - kReadingNames.begin());
}

std::string_view ReadingName(Reading reading) {
  return kReadingNames[static_cast<std::size_t>(reading)];
}

}  // namespace fpw
