#include "core/RoundToPattern.h"

#include <bit>

#include "core/PatternFields.h"
#include "core/StrictIeee.h"

namespace fpw {
namespace {

constexpr int kPrecision = kFractionBits + 1;
constexpr int kLowestWorkbenchBinade = -kBias;  // field 0: 2^-127 x 1.f
constexpr int kSubnormalQuantum = -149;         // ieee: the step of the lowest binades

// A magnitude of (significand + a fraction strictly between 0 and 1 when `sticky`)
// x 2^exponent.
struct ScaledMagnitude {
  std::uint64_t significand = 0;
  int exponent = 0;
  bool sticky = false;
};

// The exact magnitude from the double nearest it and the side the tail lies on. The
// tail is below one unit of the double, so a tail below the double takes one unit off
// the significand and leaves a fraction.
ScaledMagnitude FromDouble(double magnitude, int tail) {
  constexpr int kDoubleFractionBits = 52;
  constexpr int kDoubleBias = 1023;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
  ScaledMagnitude scaled;
  scaled.significand = (bits & ((std::uint64_t{1} << kDoubleFractionBits) - 1)) |
                       std::uint64_t{1} << kDoubleFractionBits;
  scaled.exponent =
      static_cast<int>(bits >> kDoubleFractionBits) - kDoubleBias - kDoubleFractionBits;
  if (tail < 0) --scaled.significand;
  scaled.sticky = tail != 0;
  return scaled;
}

struct CutMagnitude {
  std::uint64_t kept = 0;
  Remainder remainder = Remainder::kNone;
};

// Cuts the lowest `bits` bits off the significand: at least 28, as at most 24 of its 52 or 53
// significant bits are kept.
CutMagnitude Cut(const ScaledMagnitude& scaled, int bits) {
  if (bits >= 64) return {0, Remainder::kBelowHalf};  // all of a nonzero value below 2^53
  const std::uint64_t rest = scaled.significand & ((std::uint64_t{1} << bits) - 1);
  const std::uint64_t half = std::uint64_t{1} << (bits - 1);
  Remainder remainder = Remainder::kAboveHalf;
  if (rest == 0 && !scaled.sticky) {
    remainder = Remainder::kNone;
  } else if (rest < half) {
    remainder = Remainder::kBelowHalf;
  } else if (rest == half && !scaled.sticky) {
    remainder = Remainder::kHalf;
  }
  return {scaled.significand >> bits, remainder};
}

std::uint32_t Signed(bool negative, std::uint32_t magnitude) {
  return negative ? magnitude | kSignBit : magnitude;
}

}  // namespace

bool RoundsUp(Rounding rounding, bool negative, bool kept_odd, Remainder remainder) {
  switch (rounding) {
    case Rounding::kNearEven:
      return remainder == Remainder::kAboveHalf || (remainder == Remainder::kHalf && kept_odd);
    case Rounding::kNearMaxMag:
      return remainder == Remainder::kAboveHalf || remainder == Remainder::kHalf;
    case Rounding::kMinMag:
      return false;
    case Rounding::kMin:
      return negative && remainder != Remainder::kNone;
    case Rounding::kMax:
      return !negative && remainder != Remainder::kNone;
    case Rounding::kOdd:
      return !kept_odd && remainder != Remainder::kNone;
  }
  return false;
}

std::optional<std::uint32_t> RoundToPattern(const ExactResult& exact, Reading reading,
                                            Rounding rounding, RoundUpRule rounds_up) {
  using Kind = ExactResult::Kind;
  const bool ieee = reading == Reading::kIeee;
  if (exact.kind != Kind::kNumber) {
    // The workbench reading meets only exact zeros here, and has no pattern for them.
    if (!ieee) return std::nullopt;
    switch (exact.kind) {
      case Kind::kZero:
        return Signed(exact.negative, 0);
      case Kind::kCancellation:
        return Signed(rounding == Rounding::kMin, 0);
      case Kind::kInfinity:
        return Signed(exact.negative, kInfinity);
      default:
        return kDefaultNaN;
    }
  }

  // Step 1: the exact magnitude as an integer significand, a scale and a sticky fraction.
  const ScaledMagnitude scaled = FromDouble(exact.magnitude, exact.tail);

  // Step 2: the binade of the exact magnitude. Below 2^-127 the workbench reading has no
  // pattern; 2^-127 is a multiple of the scale here, so the integer part decides.
  const int binade = static_cast<int>(std::bit_width(scaled.significand)) - 1 + scaled.exponent;
  if (!ieee && binade < kLowestWorkbenchBinade) return std::nullopt;

  // Step 3: the step of the kept digits: 24 significant bits, and never below the
  // subnormal step in the ieee reading.
  int quantum = binade - (kPrecision - 1);
  if (ieee && quantum < kSubnormalQuantum) quantum = kSubnormalQuantum;

  // Step 4: cut and round. A carry out of 24 bits makes 2^24 x step, which the encoding
  // below turns into the next binade without a special case.
  const CutMagnitude cut = Cut(scaled, quantum - scaled.exponent);
  std::uint64_t kept = cut.kept;
  if (rounds_up(rounding, exact.negative, (kept & 1) != 0, cut.remainder)) ++kept;

  // Step 5: encode. For kept = 2^23 + f at step 2^q the pattern is (q + 150) << 23 | f,
  // which is (q + 149) x 2^23 + kept; at the ieee subnormal step (q = -149) the same sum
  // gives the subnormal pattern kept, or 00800000 when the rounding reached 2^-126.
  const std::int64_t magnitude =
      std::int64_t{quantum - kSubnormalQuantum} * (std::int64_t{1} << kFractionBits) +
      static_cast<std::int64_t>(kept);
  if (!ieee) {
    if (magnitude > kMagnitudeMask) return std::nullopt;  // 2^129 or more
    return Signed(exact.negative, static_cast<std::uint32_t>(magnitude));
  }
  if (magnitude >= kInfinity) {
    const bool to_infinity = rounds_up(rounding, exact.negative, true, Remainder::kAboveHalf);
    return Signed(exact.negative, to_infinity ? kInfinity : kLargestFinite);
  }
  return Signed(exact.negative, static_cast<std::uint32_t>(magnitude));
}

}  // namespace fpw
