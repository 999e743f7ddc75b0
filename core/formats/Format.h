#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fpw {

// The formats the model computes in.
enum class Format : std::uint8_t { kF16, kBf16, kF32, kF64, kE4m3, kE5m2 };

// How a format spends its largest exponent field.
enum class Specials : std::uint8_t {
  kIeee,         // infinities (fraction 0) and NaNs (any other fraction), as IEEE 754
  kNaNOnlyOnes,  // no infinities; only the all-ones magnitude is a NaN, the rest are normal
};

// One format: the widths of its fields, its special values, and whether it is one of the
// 8-bit formats, whose conversions may saturate and which raise no flags.
struct FormatInfo {
  Format format;
  std::string_view name;
  int exponent_bits;
  int fraction_bits;
  Specials specials;
  bool eight_bit;
};

// clang-format off
inline constexpr std::array<FormatInfo, 6> kFormats = {{
    {Format::kF16,  "f16",  5,  10, Specials::kIeee,        false},
    {Format::kBf16, "bf16", 8,  7,  Specials::kIeee,        false},
    {Format::kF32,  "f32",  8,  23, Specials::kIeee,        false},
    {Format::kF64,  "f64",  11, 52, Specials::kIeee,        false},
    {Format::kE4m3, "e4m3", 4,  3,  Specials::kNaNOnlyOnes, true},
    {Format::kE5m2, "e5m2", 5,  2,  Specials::kIeee,        true},
}};
// clang-format on

// The names of the formats in the table's order, joined by blanks, as an option's words
// (whose index is the enum's value).
inline constexpr std::string_view kFormatNames = "f16 bf16 f32 f64 e4m3 e5m2";

constexpr const FormatInfo& InfoOf(Format format) {
  return kFormats[static_cast<std::size_t>(format)];
}

// "f16", "bf16", "f32", "f64", "e4m3", "e5m2"; nothing for any other name.
std::optional<Format> ParseFormat(std::string_view name);

// The fields and special patterns of a format, worked out from its row.
//   f16:  bias 15, sign 8000, infinity 7C00, largest finite 7BFF, quiet bit 0200
//   e4m3: bias 7,  sign 80,   no infinity,   largest finite 7E (448), NaN 7F
struct FormatLayout {
  int width;
  int fraction_bits;
  int bias;
  int emin;  // the binade of the smallest normal
  int emax;  // the binade of the largest finite
  std::uint64_t sign;
  std::uint64_t magnitude_mask;
  std::uint64_t fraction_mask;
  std::uint64_t infinity;  // the magnitude of an infinity; 0 where there is none
  std::uint64_t largest_finite;
  std::uint64_t quiet_bit;  // 0 where NaNs have no quiet bit
  std::uint64_t canonical_nan;
  bool eight_bit;
};

constexpr FormatLayout LayoutOf(Format format) {
  const FormatInfo& info = InfoOf(format);
  const int width = 1 + info.exponent_bits + info.fraction_bits;
  const std::uint64_t fraction_mask = (std::uint64_t{1} << info.fraction_bits) - 1;
  const std::uint64_t all_ones = (std::uint64_t{1} << (width - 1)) - 1;
  const bool ieee = info.specials == Specials::kIeee;
  const std::uint64_t infinity = ieee ? all_ones & ~fraction_mask : 0;
  const std::uint64_t largest = ieee ? infinity - 1 : all_ones - 1;
  const int bias = (1 << (info.exponent_bits - 1)) - 1;
  const std::uint64_t quiet = ieee ? std::uint64_t{1} << (info.fraction_bits - 1) : 0;
  return {width,
          info.fraction_bits,
          bias,
          1 - bias,
          static_cast<int>(largest >> info.fraction_bits) - bias,
          std::uint64_t{1} << (width - 1),
          all_ones,
          fraction_mask,
          infinity,
          largest,
          quiet,
          ieee ? infinity | quiet : all_ones,
          info.eight_bit};
}

// The classes of a pattern in a format.
constexpr bool IsNaNIn(const FormatLayout& f, std::uint64_t pattern) {
  const std::uint64_t magnitude = pattern & f.magnitude_mask;
  return f.infinity != 0 ? magnitude > f.infinity : magnitude == f.magnitude_mask;
}
constexpr bool IsSignallingIn(const FormatLayout& f, std::uint64_t pattern) {
  return f.quiet_bit != 0 && IsNaNIn(f, pattern) && (pattern & f.quiet_bit) == 0;
}
constexpr bool IsInfinityIn(const FormatLayout& f, std::uint64_t pattern) {
  return f.infinity != 0 && (pattern & f.magnitude_mask) == f.infinity;
}
constexpr bool IsZeroIn(const FormatLayout& f, std::uint64_t pattern) {
  return (pattern & f.magnitude_mask) == 0;
}
constexpr bool IsFiniteIn(const FormatLayout& f, std::uint64_t pattern) {
  return !IsNaNIn(f, pattern) && !IsInfinityIn(f, pattern);
}
constexpr bool IsNegativeIn(const FormatLayout& f, std::uint64_t pattern) {
  return (pattern & f.sign) != 0;
}

// A nonzero finite pattern as significand x 2^exponent, the significand as it is stored
// (with its leading 1 for a normal number).
//   f16 3C00 (1) -> 0x400 x 2^-10      f16 0001 -> 1 x 2^-24
struct FormatParts {
  bool negative = false;
  int exponent = 0;
  std::uint64_t significand = 0;
};

constexpr FormatParts UnpackIn(const FormatLayout& f, std::uint64_t pattern) {
  const std::uint64_t magnitude = pattern & f.magnitude_mask;
  const int field = static_cast<int>(magnitude >> f.fraction_bits);
  const std::uint64_t fraction = magnitude & f.fraction_mask;
  if (field == 0) return {IsNegativeIn(f, pattern), f.emin - f.fraction_bits, fraction};
  return {IsNegativeIn(f, pattern), field - f.bias - f.fraction_bits,
          fraction | std::uint64_t{1} << f.fraction_bits};
}

}  // namespace fpw
