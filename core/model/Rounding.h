#pragma once

#include <array>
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

// "near_even", "near_maxMag", "minMag", "min", "max", "odd"; nothing for any other name.
std::optional<Rounding> ParseRounding(std::string_view name);
std::string_view RoundingName(Rounding rounding);

}  // namespace fpw
