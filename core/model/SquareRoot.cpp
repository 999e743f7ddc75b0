#include "core/model/SquareRoot.h"

#include <array>
#include <bit>

#include "core/model/FloatParts.h"
#include "core/model/RoundBinary32.h"

namespace fpw {
namespace {

// 1 / sqrt(x) for x in [i / 256, (i + 1) / 256), i from 64 to 255, taken at the middle and
// in units of 2^-30: 2^34 / sqrt(i + 1/2), which is 8 x sqrt(2^63 / (2i + 1)).
constexpr std::uint64_t kFirstInverseRoot = 64;
constexpr std::array<std::uint64_t, 192> kInverseRoots = [] {
  std::array<std::uint64_t, 192> table{};
  for (std::uint64_t i = 0; i < table.size(); ++i) {
    const std::uint64_t square = (std::uint64_t{1} << 63) / (2 * (i + kFirstInverseRoot) + 1);
    std::uint64_t root = 0;  // the largest root with root^2 <= square, bit by bit
    for (std::uint64_t bit = std::uint64_t{1} << 31; bit != 0; bit >>= 1) {
      if ((root | bit) * (root | bit) <= square) root |= bit;
    }
    table[i] = 8 * root;
  }
  return table;
}();

}  // namespace

IntegerRoot IntegerSquareRoot(std::uint64_t m) {
  if (m == 0) return {0, true};
  // Step 1: m scaled by a power of four into [2^60, 2^62); its top 32 bits u stand for
  // x = u / 2^32 in [1/4, 1).
  const int shift = (std::countl_zero(m) - 2) & ~1;
  const std::uint64_t scaled = m << shift;
  const std::uint64_t u = scaled >> 30;

  // Step 2: y = 1 / sqrt(x) in units of 2^-30, from the table to 8 bits, then two Newton
  // steps y (3 - x y^2) / 2, each doubling the correct bits.
  std::uint64_t y = kInverseRoots[(u >> 24) - kFirstInverseRoot];
  for (int step = 0; step < 2; ++step) {
    const std::uint64_t x_y_squared = (u * ((y * y) >> 30)) >> 32;
    y = (y * ((std::uint64_t{3} << 30) - x_y_squared)) >> 31;
  }

  // Step 3: sqrt(scaled) = x y 2^31 to within a few units, made exact by comparing squares.
  std::uint64_t root = (u * y) >> 31;
  while (root * root > scaled) --root;
  while ((root + 1) * (root + 1) <= scaled) ++root;
  root >>= shift / 2;
  return {root, root * root == m};
}

ExpectedResult SquareRoot(std::uint32_t a, Rounding rounding) {
  if (IsIeeeNaN(a)) return {kDefaultNaN, IsSignallingNaN(a) ? kFlagInvalid : std::uint8_t{0}};
  if (IsZeroPattern(a)) return {a, 0};
  if (IsNegative(a)) return {kDefaultNaN, kFlagInvalid};
  if (IsInfinityPattern(a)) return {a, 0};

  // a = s x 2^e with s of 24 bits. Scaled by 2^25 or 2^26 to an even exponent, s has a root
  // of 25 bits: one more than the result keeps, the rest of the root in the sticky bit.
  const FloatParts parts = UnpackNonzeroFinite(a);
  const int scale = (parts.exponent & 1) != 0 ? 25 : 26;
  const IntegerRoot root = IntegerSquareRoot(std::uint64_t{parts.significand} << scale);
  // The result is a normal number, 2^-75 or more, so never tiny under either setting: the
  // root's leading 1 goes to bit 63 and what is left of the root to bit 0.
  constexpr int kRootBits = 25;
  const std::uint64_t normalised = root.root << (64 - kRootBits) | (root.exact ? 0 : 1);
  const int field = (parts.exponent - scale) / 2 + (kRootBits - 1) + kBias;
  return WithRounding(rounding,
                      [&]<Rounding kRounding>() {
                        return RoundIeee<kRounding>(false, field, normalised,
                                                    Tininess::kAfterRounding);
                      })
      .Unpacked();
}

}  // namespace fpw
