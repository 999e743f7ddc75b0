#include "core/model/SquareRoot.h"

#include <array>
#include <bit>

#include "core/model/FloatParts.h"
#include "core/model/RoundBinary32.h"

namespace fpw {
namespace {

// 1 / sqrt(x) at the knots x = i / 128, i from 32 to 128, in units of 2^-30: 2^37 / sqrt(i),
// which is 4 x sqrt(2^63 / i). Between two knots the chord is within 2^-13 of the curve.
constexpr std::uint64_t kFirstKnot = 32;
constexpr int kKnotShift = 25;  // of x in units of 2^-32: the bits below a knot
constexpr std::array<std::uint64_t, 97> kInverseRootKnots = [] {
  std::array<std::uint64_t, 97> table{};
  for (std::uint64_t i = 0; i < table.size(); ++i) {
    const std::uint64_t square = (std::uint64_t{1} << 63) / (i + kFirstKnot);
    std::uint64_t root = 0;  // the largest root with root^2 <= square, bit by bit
    for (std::uint64_t bit = std::uint64_t{1} << 31; bit != 0; bit >>= 1) {
      if ((root | bit) * (root | bit) <= square) root |= bit;
    }
    table[i] = 4 * root;
  }
  return table;
}();

// sqrt(scaled) for `scaled` in [2^60, 2^62), within a few units (within 64 for every
// significand of a square root, below): x = u / 2^32 in [1/4, 1) from its top 32 bits u,
// y = 1 / sqrt(x) in units of 2^-30 on the chord between two knots, one Newton step
// y (3 - x y^2) / 2, which doubles its correct bits, then x y 2^31.
std::uint64_t NearRoot(std::uint64_t scaled) {
  const std::uint64_t u = scaled >> 30;
  const std::uint64_t knot = (u >> kKnotShift) - kFirstKnot;
  const std::uint64_t left = kInverseRootKnots[knot];
  const std::uint64_t fall = left - kInverseRootKnots[knot + 1];
  std::uint64_t y = left - ((fall * (u & ((std::uint64_t{1} << kKnotShift) - 1))) >> kKnotShift);
  const std::uint64_t x_y_squared = (u * ((y * y) >> 30)) >> 32;
  y = (y * ((std::uint64_t{3} << 30) - x_y_squared)) >> 31;
  return (u * y) >> 31;
}

// A significand of 24 bits moved up by 25 or 26 bits lies in [2^48, 2^50): moved up 12
// more, its root lies in [2^30, 2^31), and 6 bits less is within one of the 25-bit root
// (every such significand checked). One step each way makes it exact, where a loop would
// branch on random digits.
constexpr int kRootScale = 12;

IntegerRoot SignificandRoot(std::uint64_t m) {
  std::uint64_t root = NearRoot(m << kRootScale) >> (kRootScale / 2);
  root -= std::uint64_t{root * root > m};
  root += std::uint64_t{(root + 1) * (root + 1) <= m};
  return {root, root * root == m};
}

}  // namespace

IntegerRoot IntegerSquareRoot(std::uint64_t m) {
  if (m == 0) return {0, true};
  // Step 1: m scaled by a power of four into [2^60, 2^62).
  const int shift = (std::countl_zero(m) - 2) & ~1;
  const std::uint64_t scaled = m << shift;
  // Step 2: sqrt(scaled) to within a few units, made exact by comparing squares.
  std::uint64_t root = NearRoot(scaled);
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
  const IntegerRoot root = SignificandRoot(std::uint64_t{parts.significand} << scale);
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
