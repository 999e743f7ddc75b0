#include "core/model/Judge.h"

#include "core/model/PatternFields.h"

namespace fpw {
namespace {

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
