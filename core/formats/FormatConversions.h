#pragma once

#include <cstdint>

#include "core/formats/Format.h"
#include "core/formats/FormatRounding.h"
#include "core/model/Platform.h"

namespace fpw {

// A pattern of format `from` rounded to format `to`. A NaN gives ConvertedNaN's, raising
// invalid when signalling; an infinity gives the infinity, or in a format without
// infinities its NaN (saturating: the largest finite, as for an overflow). Where an 8-bit
// format is either end, no flags.
//   f32 to f16: 3F800000 -> 3C00      477FF000 (65520), near_even -> 7C00, overflow inexact
//   f32 to e4m3: 43E00000 (448) -> 7E  7F800000 -> 7F, saturating 7E
//   e5m2 to f32: 7C -> 7F800000
WideResult ConvertFormat(const FormatLayout& from, const FormatLayout& to, std::uint64_t a,
                         const RoundingChoice& choice, const Platform& platform);

// The integers a format converts to and from: 32 or 64 bits, signed or not.
struct IntegerKind {
  int width = 32;
  bool is_signed = true;
};

// A pattern rounded to an integer in the mode, as the binary32 model's f2i and f2u, at
// either width: inexact when it changed and the platform's conversions are exact; an
// invalid conversion (a NaN, an infinity, out of range after rounding, a negative value that
// rounds to -1 or below for an unsigned one) gives what the platform's int_overflow says,
// with invalid alone. The integer's bits stand in the low `width` bits.
//   f64 to i64: C3E0000000000000 (-2^63) -> 8000000000000000
//   f16 to u32: BC00 (-1) -> invalid     f16 to i32: 3E00 (1.5), near_even -> 2, inexact
WideResult FloatToInteger(const FormatLayout& f, std::uint64_t a, IntegerKind kind,
                          Rounding rounding, const Platform& platform);

// An integer (its bits in the low `width` bits of `a`) rounded to the format; never tiny.
//   i32 to f16: 0000FFFF, near_even -> 7C00, overflow inexact   u64 to f64: 1 -> 3FF0000000000000
WideResult IntegerToFloat(const FormatLayout& f, std::uint64_t a, IntegerKind kind,
                          const RoundingChoice& choice);

// rint: the pattern rounded to an integral value in the mode, keeping its sign, raising
// inexact when it changed (never, when `signal_inexact` is false: nearbyint). A NaN gives the
// platform's NaN result.
//   f16 3E00 (1.5), near_even -> 4000, inexact     f64 BFD0000000000000 (-0.25) -> 8000000000000000
WideResult RoundToIntegralIn(const FormatLayout& f, std::uint64_t a, Rounding rounding,
                             const Platform& platform, bool signal_inexact);

}  // namespace fpw
