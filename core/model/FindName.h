#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace fpw {

// The enumerator whose name is `name`, in a table of names in the order of the enum;
// nothing for a name the table does not hold:
//   FindName<Rounding>({"near_even", "near_maxMag", ...}, "near_maxMag") -> kNearMaxMag
template <typename Enum, std::size_t N>
constexpr std::optional<Enum> FindName(const std::array<std::string_view, N>& names,
                                       std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

}  // namespace fpw
