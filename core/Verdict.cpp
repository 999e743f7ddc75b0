#include "core/Verdict.h"

#include <array>
#include <cstddef>

#include "core/FindName.h"
#include "core/PatternFields.h"
#include "core/StrictIeee.h"

namespace fpw {
namespace {

constexpr std::array<std::string_view, 2> kReadingNames = {"workbench", "ieee"};
constexpr std::array<std::string_view, 6> kRoundingNames = {"near_even", "near_maxMag", "minMag",
                                                            "min",       "max",         "odd"};

constexpr bool RowsInEnumOrder() {
  for (std::size_t i = 0; i < kVerdictTable.size(); ++i) {
    if (static_cast<std::size_t>(kVerdictTable[i].verdict) != i) return false;
  }
  return true;
}
static_assert(RowsInEnumOrder(), "VerdictRowOf indexes the table by the enum");

// The place of a pattern along the patterns in the order of their values. The ieee
// reading puts both zeros at 0 and the infinities one step beyond the largest finite
// magnitudes; the workbench reading, which has no zero, puts +2^-127 at 0 and -2^-127
// at -1.
std::int64_t OrderedPlace(std::uint32_t pattern, Reading reading) {
  const std::int64_t magnitude = pattern & kMagnitudeMask;
  if (!IsNegative(pattern)) return magnitude;
  return reading == Reading::kIeee ? -magnitude : -magnitude - 1;
}

}  // namespace

std::optional<Reading> ParseReading(std::string_view name) {
  return FindName<Reading>(kReadingNames, name);
}

std::string_view ReadingName(Reading reading) {
  return kReadingNames[static_cast<std::size_t>(reading)];
}

std::optional<Rounding> ParseRounding(std::string_view name) {
  return FindName<Rounding>(kRoundingNames, name);
}

std::string_view RoundingName(Rounding rounding) {
  return kRoundingNames[static_cast<std::size_t>(rounding)];
}

std::optional<Verdict> ParseVerdictName(std::string_view name) {
  for (const VerdictRow& row : kVerdictTable) {
    if (row.name == name) return row.verdict;
  }
  return std::nullopt;
}

std::optional<std::int64_t> UlpDistance(std::uint32_t expected, std::uint32_t got,
                                        Reading reading) {
  if (reading == Reading::kIeee && (IsIeeeNaN(expected) || IsIeeeNaN(got))) {
    return std::nullopt;
  }
  return OrderedPlace(got, reading) - OrderedPlace(expected, reading);
}

Verdict Judge(std::uint32_t expected, std::uint32_t got, Reading reading, std::uint32_t ulps) {
  if (got == expected) return Verdict::kPass;
  if (reading == Reading::kIeee && IsIeeeNaN(expected) && IsIeeeNaN(got)) return Verdict::kPass;
  const std::optional<std::int64_t> distance = UlpDistance(expected, got, reading);
  // Distance 0 between different patterns is the other zero: a wrong sign, never close.
  if (ulps > 0 && distance && *distance != 0 && (*distance < 0 ? -*distance : *distance) <= ulps) {
    return Verdict::kClose;
  }
  return Verdict::kFail;
}

}  // namespace fpw
