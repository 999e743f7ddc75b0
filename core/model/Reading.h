#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace fpw {

// How a binary32 pattern is read.
enum class Reading {
  kWorkbench,  // every pattern normalised: field 0 is 2^-127 x 1.f, field 255 is
               // 2^128 x 1.f; no zero, subnormal, infinity or NaN
  kIeee,       // IEEE 754 binary32: signed zeros, subnormals, infinities, NaNs
};

// The names of Reading in its order; ParseReading gives nothing for any other name.
inline constexpr std::array<std::string_view, 2> kReadingNames = {"workbench", "ieee"};

std::optional<Reading> ParseReading(std::string_view name);
std::string_view ReadingName(Reading reading);

}  // namespace fpw
