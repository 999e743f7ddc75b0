/*
 * Answers comparisons and minimum or maximum on binary32 patterns using integers alone. NaN
 * operands are dealt with first, because the order functions give a meaningful place only to other
 * patterns. What remains is mapped to signed integers that sort as the values do, and those are
 * compared.
 */
#include "core/Comparisons.h"

#include "core/ExceptionFlags.h"
#include "core/FloatParts.h"

namespace fpw {
namespace {

// The place of a non-NaN pattern in the order of values, both zeros at 0.
std::int64_t ValueOrder(std::uint32_t pattern) {
  // Without the sign bit, patterns sort as integers in order of magnitude, with infinity above all
  // finite ones.
  const std::int64_t magnitude = pattern & kMagnitudeMask;
  return IsNegative(pattern) ? -magnitude : magnitude;
}

// The same with -0 one place below +0.
std::int64_t SignedZeroOrder(std::uint32_t pattern) {
  // Every negative pattern moves down one, so -0 is -1, 80000001 is -2, and no two patterns share
  // a place.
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

ExpectedResult PickNumber(std::uint32_t a, std::uint32_t b, bool minimum) {
  const std::uint8_t flags = SignalingFlags(a, b);
  if (IsIeeeNaN(a) && IsIeeeNaN(b)) return {kDefaultNaN, flags};
  if (IsIeeeNaN(a)) return {b, flags};
  if (IsIeeeNaN(b)) return {a, flags};
  const bool a_below = SignedZeroOrder(a) < SignedZeroOrder(b);
  // Equal places mean identical patterns, so it does not matter which operand a draw returns.
  return {a_below == minimum ? a : b, flags};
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
    // Answers le and le_quiet; the caller must pass one of the six comparisons, as no other
    // operation is refused here.
    default:
      return {left <= right ? 1u : 0u, 0};
  }
}

ExpectedResult MinimumNumber(std::uint32_t a, std::uint32_t b) { return PickNumber(a, b, true); }

ExpectedResult MaximumNumber(std::uint32_t a, std::uint32_t b) { return PickNumber(a, b, false); }

}  // namespace fpw
