#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace fpw {

// The rounding of the exact result to a pattern.
enum class Rounding {
  kNearEven,    // to nearest, ties to even
  kNearMaxMag,  // to nearest, ties away from zero
  kMinMag,      // toward zero
  kMin,         // toward minus infinity
  kMax,         // toward plus infinity
  kOdd,         // toward zero, then the last bit set when anything was cut off; an
                // overflow gives the largest finite magnitude
};

// Every rounding, in the order of the enum.
inline constexpr std::array<Rounding, 6> kRoundings = {Rounding::kNearEven, Rounding::kNearMaxMag,
                                                       Rounding::kMinMag,   Rounding::kMin,
                                                       Rounding::kMax,      Rounding::kOdd};

// All that is known of one rounding: its name in options and reports, its word in the
// command-word dialect of firmware, and whether IEEE 754 defines it (the modes "all" runs).
struct RoundingInfo {
  Rounding rounding;
  std::string_view name;
  std::string_view word;
  bool ieee;
};

// clang-format off
inline constexpr std::array<RoundingInfo, kRoundings.size()> kRoundingTable = {{
    {Rounding::kNearEven,   "near_even",   "RNE", true},
    {Rounding::kNearMaxMag, "near_maxMag", "RMM", true},
    {Rounding::kMinMag,     "minMag",      "RTZ", true},
    {Rounding::kMin,        "min",         "RDN", true},
    {Rounding::kMax,        "max",         "RUP", true},
    {Rounding::kOdd,        "odd",         "ROD", false},
}};
// clang-format on

// The names of the table in its order: "near_even", "near_maxMag", "minMag", "min", "max",
// "odd".
inline constexpr std::array<std::string_view, kRoundings.size()> kRoundingNames = [] {
  std::array<std::string_view, kRoundings.size()> names;
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kRoundingTable[i].name;
  return names;
}();

// The name of a rounding; nothing for any other name.
std::optional<Rounding> ParseRounding(std::string_view name);
std::string_view RoundingName(Rounding rounding);

}  // namespace fpw
