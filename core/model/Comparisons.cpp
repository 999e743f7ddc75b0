#include "core/model/Comparisons.h"

#include "core/model/ExceptionFlags.h"
#include "core/model/FloatParts.h"

namespace fpw {
namespace {

// The place of a non-NaN pattern in the order of values, both zeros at 0.
std::int64_t ValueOrder(std::uint32_t pattern) {
  const std::int64_t magnitude = pattern & kMagnitudeMask;
  return IsNegative(pattern) ? -magnitude : magnitude;
}

// The same with -0 one place below +0.
std::int64_t SignedZeroOrder(std::uint32_t pattern) {
  return IsNegative(pattern) ? ValueOrder(pattern) - 1 : ValueOrder(pattern);
}

bool SignalsOnAnyNaN(Operation comparison) {
  return comparison == Operation::kLt || comparison == Operation::kLe ||
         comparison == Operation::kEqSignaling;
}

// Invalid when either operand is a signalling NaN.
std::uint8_t SignalingFlags(std::uint32_t a, std::uint32_t b) {
  return IsSignallingNaN(a) || IsSignallingNaN(b) ? kFlagInvalid : 0;
}

// MINSS and MAXSS: the first operand where it is below (min) or above (max) the second,
// else the second as it stands.
ExpectedResult PickX86(std::uint32_t a, std::uint32_t b, bool minimum) {
  if (IsIeeeNaN(a) || IsIeeeNaN(b)) return {b, kFlagInvalid};
  if (IsZeroPattern(a) && IsZeroPattern(b)) return {b, 0};
  const bool a_first = minimum ? ValueOrder(a) < ValueOrder(b) : ValueOrder(a) > ValueOrder(b);
  return {a_first ? a : b, 0};
}

bool GivesNaN(MinMax convention, std::uint32_t a, std::uint32_t b) {
  switch (convention) {
    case MinMax::kMinNum:
      return (IsIeeeNaN(a) && IsIeeeNaN(b)) || IsSignallingNaN(a) || IsSignallingNaN(b);
    case MinMax::kMinimum:
      return IsIeeeNaN(a) || IsIeeeNaN(b);
    default:
      return IsIeeeNaN(a) && IsIeeeNaN(b);
  }
}

}  // namespace

ExpectedResult Compare(Operation comparison, std::uint32_t a, std::uint32_t b) {
  if (IsIeeeNaN(a) || IsIeeeNaN(b)) {
    return {0, SignalsOnAnyNaN(comparison) ? kFlagInvalid : SignalingFlags(a, b)};
  }
  const std::int64_t left = ValueOrder(a);
  const std::int64_t right = ValueOrder(b);
  switch (comparison) {
    case Operation::kEq:
    case Operation::kEqSignaling:
      return {left == right ? 1u : 0u, 0};
    case Operation::kLt:
    case Operation::kLtQuiet:
      return {left < right ? 1u : 0u, 0};
    default:
      return {left <= right ? 1u : 0u, 0};
  }
}

ExpectedResult MinOrMax(Operation operation, std::uint32_t a, std::uint32_t b,
                        const Platform& platform) {
  const bool minimum = operation == Operation::kMin;
  if (platform.min_max == MinMax::kX86) return PickX86(a, b, minimum);
  const std::uint8_t flags = SignalingFlags(a, b);
  if (GivesNaN(platform.min_max, a, b)) return {NaNResultOf(platform, {a, b, 0}, 2), flags};
  if (IsIeeeNaN(a)) return {b, flags};
  if (IsIeeeNaN(b)) return {a, flags};
  const bool a_below = SignedZeroOrder(a) < SignedZeroOrder(b);
  return {a_below == minimum ? a : b, flags};
}

}  // namespace fpw
