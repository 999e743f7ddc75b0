#include "core/SquareRoot.h"

#include <bit>

#include "core/FloatParts.h"
#include "core/RoundBinary32.h"

namespace fpw {

IntegerRoot IntegerSquareRoot(std::uint64_t m) {
  // One root bit a step, from the highest power of four at most m down to 1, without a
  // branch: the trial is taken off the rest whenever it fits.
  std::uint64_t rest = m;
  std::uint64_t root = 0;
  std::uint64_t bit =
      m == 0 ? 0 : std::uint64_t{1} << ((static_cast<int>(std::bit_width(m)) - 1) & ~1);
  for (; bit != 0; bit >>= 2) {
    const std::uint64_t trial = root + bit;
    const std::uint64_t fits = std::uint64_t{0} - static_cast<std::uint64_t>(rest >= trial);
    rest -= trial & fits;
    root = (root >> 1) + (bit & fits);
  }
  return {root, rest == 0};
}

ExpectedResult SquareRoot(std::uint32_t a, Rounding rounding, Tininess tininess) {
  if (IsIeeeNaN(a)) return {kDefaultNaN, IsSignallingNaN(a) ? kFlagInvalid : std::uint8_t{0}};
  if (IsZeroPattern(a)) return {a, 0};
  if (IsNegative(a)) return {kDefaultNaN, kFlagInvalid};
  if (IsInfinityPattern(a)) return {a, 0};

  // a = s x 2^e with s of 24 bits. Scaled by 2^25 or 2^26 to an even exponent, s has a root
  // of 25 bits: one more than the result keeps, the rest of the root in the sticky bit.
  const FloatParts parts = UnpackNonzeroFinite(a);
  const int scale = (parts.exponent & 1) != 0 ? 25 : 26;
  const IntegerRoot root = IntegerSquareRoot(std::uint64_t{parts.significand} << scale);
  return RoundBinary32({false, (parts.exponent - scale) / 2, root.root, !root.exact},
                       Reading::kIeee, rounding, tininess);
}

}  // namespace fpw
