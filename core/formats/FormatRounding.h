#pragma once

#include <cstdint>

#include "core/formats/Format.h"
#include "core/model/ExceptionFlags.h"
#include "core/model/Rounding.h"

namespace fpw {

// 128-bit integers, which g++ and clang give as an extension.
__extension__ typedef unsigned __int128 Wide;
__extension__ typedef __int128 SignedWide;

// A result of the format model, up to 64 bits: a pattern as wide as its format (or 0 or 1,
// or an integer's bits), and the IEEE flags it raises (always 0 where an 8-bit format takes
// part).
struct WideResult {
  std::uint64_t pattern = 0;
  std::uint8_t flags = 0;

  friend bool operator==(const WideResult&, const WideResult&) = default;
};

// How a result is rounded: the mode, when it is tiny, and whether an 8-bit format
// saturates (an overflow gives the largest finite of the sign instead of the infinity, or
// the NaN of a format without infinities).
struct RoundingChoice {
  Rounding rounding = Rounding::kNearEven;
  Tininess tininess = Tininess::kAfterRounding;
  bool saturate = false;
};

// A nonzero exact value (significand + s) x 2^exponent, s 0 without `sticky` and strictly
// between 0 and 1 with it.
struct ExactValue128 {
  bool negative = false;
  int exponent = 0;
  Wide significand = 0;  // not 0
  bool sticky = false;
};

// The value rounded to the format, with the flags of IEEE 754: inexact when the value
// changed; overflow (with inexact) when the rounding with an unbounded exponent passes the
// largest finite, giving the infinity where the mode rounds away from zero in that
// direction and the largest finite otherwise (odd and minMag always the largest); underflow
// when tiny and inexact. A format without infinities gives its NaN where another would
// give the infinity; saturating, both give the largest finite.
//   f16, 0x801 x 2^-11 (1 + 2^-11, a tie), near_even -> 3C00, inexact
//   f16, 1 x 2^16, near_even -> 7C00, overflow inexact; minMag -> 7BFF
//   e4m3, 464 (a tie of 448 and 480), near_even -> 7E; 465 -> 7F; saturating -> 7E
//   f16, 3 x 2^-26 (0.75 of the smallest subnormal), near_even -> 0001, underflow inexact
WideResult RoundToFormat(const FormatLayout& format, const ExactValue128& value,
                         const RoundingChoice& choice);

// The magnitude of a nonzero finite value rounded to an integer in the mode (odd: the odd
// one of the two integers around an inexact value), and whether it changed; magnitudes
// from 2^70 up come out as 2^70 or more.
//   2.5 near_even -> 2, inexact     -2.5 min -> 3     0.25 odd -> 1
struct IntegralPart {
  Wide magnitude = 0;
  bool inexact = false;
};
IntegralPart RoundToInteger(const FormatParts& parts, Rounding rounding);

}  // namespace fpw
