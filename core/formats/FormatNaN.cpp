/*
 * Chooses the NaN pattern of a result from the platform's rule: x86 and arm pass an operand's NaN
 * on, the other rules give the default. Flags are left to the callers.
 */
#include "core/formats/FormatNaN.h"

#include <optional>

#include "core/model/PatternFields.h"

namespace fpw {

std::uint64_t DefaultNaNIn(const FormatLayout& f, const Platform& platform) {
  // Only the sign is taken from the platform's binary32 default; the rest comes from the format.
  const bool negative = IsNegative(DefaultNaNOf(platform));
  return f.canonical_nan | (negative ? f.sign : 0);
}

std::uint64_t NaNResultIn(const FormatLayout& f, const Platform& platform,
                          const std::array<std::uint64_t, 3>& operands, int count) {
  const auto first_of = [&](auto&& wanted) -> std::optional<std::uint64_t> {
    for (int i = 0; i < count; ++i) {
      const std::uint64_t operand = operands[static_cast<std::size_t>(i)];
      if (wanted(operand)) return operand | f.quiet_bit;
    }
    return std::nullopt;
  };
  const auto is_nan = [&](std::uint64_t p) { return IsNaNIn(f, p); };
  const auto is_signalling = [&](std::uint64_t p) { return IsSignallingIn(f, p); };
  std::optional<std::uint64_t> propagated;
  if (platform.nan == NaNRule::kX86) {
    propagated = first_of(is_nan);
  } else if (platform.nan == NaNRule::kArm) {
    // A signalling NaN wins even when a quiet one stands before it.
    propagated = first_of(is_signalling);
    if (!propagated) propagated = first_of(is_nan);
  }
  // Still empty when no operand is a NaN, so the default serves there too.
  return propagated.value_or(DefaultNaNIn(f, platform));
}

std::uint64_t ConvertedNaN(const FormatLayout& from, const FormatLayout& to,
                           const Platform& platform, std::uint64_t a) {
  if (platform.nan != NaNRule::kX86 && platform.nan != NaNRule::kArm) {
    return DefaultNaNIn(to, platform);
  }
  const std::uint64_t sign = IsNegativeIn(from, a) ? to.sign : 0;
  if (to.quiet_bit == 0) return sign | to.canonical_nan;
  const std::uint64_t payload = from.quiet_bit == 0 ? 0 : a & from.fraction_mask & ~from.quiet_bit;
  const int shift = to.fraction_bits - from.fraction_bits;
  // Aligns the payloads at the top: f32 to f64 shifts left by 52 - 23 = 29. The canonical NaN
  // supplies the quiet bit, so a payload cut to 0 still leaves a NaN.
  const std::uint64_t moved = shift >= 0 ? payload << shift : payload >> -shift;
  return sign | to.canonical_nan | (moved & to.fraction_mask);
}

}  // namespace fpw
