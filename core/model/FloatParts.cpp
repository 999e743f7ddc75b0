#include "core/model/FloatParts.h"

#include <bit>

namespace fpw {
namespace {

constexpr int kLowestExponent = 1 - kBias - kFractionBits;  // of the subnormals' last bit: -149
constexpr int kPrecision = kFractionBits + 1;

}  // namespace

std::uint32_t PackExact(bool negative, std::uint64_t significand, int exponent) {
  const std::uint32_t sign = negative ? kSignBit : 0;
  if (significand == 0) return sign;
  // Normalised to 24 bits, the significand's last bit stands at 2^lowest.
  const int shift = kPrecision - static_cast<int>(std::bit_width(significand));
  const int lowest = exponent - shift;
  if (lowest < kLowestExponent) {  // a subnormal: the significand in units of 2^-149
    const std::uint64_t units = exponent >= kLowestExponent
                                    ? significand << (exponent - kLowestExponent)
                                    : significand >> (kLowestExponent - exponent);
    return sign | static_cast<std::uint32_t>(units);
  }
  const auto field = static_cast<std::uint32_t>(lowest - kLowestExponent + 1);
  return sign | field << kFractionBits |
         (static_cast<std::uint32_t>(significand << shift) & kFractionMask);
}

}  // namespace fpw
