/*
 * Answers comparisons, min and max on raw patterns by mapping each one to a signed integer whose
 * order is that of the values. NaNs have no place in that order, so both entry points settle them
 * before any integer is compared. The comparisons and the x86 min and max put the two zeros in one
 * place; the other conventions use an order that tells them apart.
 */
#include "core/formats/FormatCompare.h"

#include "core/formats/FormatNaN.h"

namespace fpw {
namespace {

// The place of a non-NaN pattern in the order of values, both zeros at 0.
SignedWide ValueOrder(const FormatLayout& f, std::uint64_t pattern) {
  // The exponent field stands above the fraction, so a larger magnitude is a larger integer,
  // infinity included: f16 BC00 becomes -0x3C00.
  const SignedWide magnitude = pattern & f.magnitude_mask;
  return IsNegativeIn(f, pattern) ? -magnitude : magnitude;
}

// The same with -0 one place below +0.
SignedWide SignedZeroOrder(const FormatLayout& f, std::uint64_t pattern) {
  // All negatives move down by one, so their order among themselves holds: f16 8000 gives -1, 8001
  // gives -2, and 0000 stays 0.
  return ValueOrder(f, pattern) - (IsNegativeIn(f, pattern) ? 1 : 0);
}

std::uint8_t SignalingFlags(const FormatLayout& f, std::uint64_t a, std::uint64_t b) {
  return IsSignallingIn(f, a) || IsSignallingIn(f, b) ? kFlagInvalid : 0;
}

bool GivesNaN(const FormatLayout& f, MinMax convention, std::uint64_t a, std::uint64_t b) {
  switch (convention) {
    case MinMax::kMinNum:
      // One signalling NaN is enough here, while a single quiet NaN loses to a number.
      return (IsNaNIn(f, a) && IsNaNIn(f, b)) || IsSignallingIn(f, a) || IsSignallingIn(f, b);
    case MinMax::kMinimum:
      return IsNaNIn(f, a) || IsNaNIn(f, b);
    default:
      // A number wins even over a signalling NaN, which still raises invalid through
      // SignalingFlags.
      return IsNaNIn(f, a) && IsNaNIn(f, b);
  }
}

}  // namespace

WideResult CompareIn(const FormatLayout& f, Operation comparison, std::uint64_t a,
                     std::uint64_t b) {
  if (IsNaNIn(f, a) || IsNaNIn(f, b)) {
    const bool any_nan_signals = comparison == Operation::kLt || comparison == Operation::kLe ||
                                 comparison == Operation::kEqSignaling;
    return {0, any_nan_signals ? kFlagInvalid : SignalingFlags(f, a, b)};
  }
  const SignedWide left = ValueOrder(f, a);
  const SignedWide right = ValueOrder(f, b);
  switch (comparison) {
    case Operation::kEq:
    case Operation::kEqSignaling:
      return {left == right ? 1u : 0u, 0};
    case Operation::kLt:
    case Operation::kLtQuiet:
      return {left < right ? 1u : 0u, 0};
    // Both le and le_quiet end here; they differ only in the NaN branch above.
    default:
      return {left <= right ? 1u : 0u, 0};
  }
}

WideResult MinOrMaxIn(const FormatLayout& f, Operation operation, std::uint64_t a, std::uint64_t b,
                      const Platform& platform) {
  const bool minimum = operation == Operation::kMin;
  if (platform.min_max == MinMax::kX86) {
    // The first operand where it is below (min) or above (max) the second, else the second
    // as it stands, NaN or zero.
    if (IsNaNIn(f, a) || IsNaNIn(f, b)) return {b, kFlagInvalid};
    if (IsZeroIn(f, a) && IsZeroIn(f, b)) return {b, 0};
    const bool a_first =
        minimum ? ValueOrder(f, a) < ValueOrder(f, b) : ValueOrder(f, a) > ValueOrder(f, b);
    return {a_first ? a : b, 0};
  }
  const std::uint8_t flags = SignalingFlags(f, a, b);
  if (GivesNaN(f, platform.min_max, a, b)) return {NaNResultIn(f, platform, {a, b, 0}, 2), flags};
  if (IsNaNIn(f, a)) return {b, flags};
  if (IsNaNIn(f, b)) return {a, flags};
  const bool a_below = SignedZeroOrder(f, a) < SignedZeroOrder(f, b);
  // Max takes a when it is not below b: f16 max 3C00 BC00 has a_below false and minimum false, so
  // a. Equal places mean equal patterns, so a tie may return either.
  return {a_below == minimum ? a : b, flags};
}

}  // namespace fpw
