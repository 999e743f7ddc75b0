#pragma once

#include <cstdint>

#include "core/formats/Format.h"
#include "core/formats/FormatRounding.h"
#include "core/model/Platform.h"

namespace fpw {

// + - x / sqrt fma and the IEEE remainder on patterns of one format, worked out exactly
// and rounded once by RoundToFormat, with the rules of the binary32 model carried to the
// format: a signalling NaN operand raises invalid, a quiet one nothing; inf - inf, 0 x inf,
// 0 / 0, inf / inf, the root of a negative number, rem of an infinity or by zero are
// invalid; a finite nonzero number over zero raises infinite; an exact zero from operands of
// opposite signs is +0, and -0 in min. NaN results follow the platform's rule.
//   f16 add 3C00 3C00 -> 4000           f64 div 3FF0000000000000 4008000000000000
//                                          -> 3FD5555555555555, inexact
//   f16 sqrt BC00 -> 7E00, invalid      bf16 mul 7F7F 4000 -> 7F80, overflow inexact
WideResult AddIn(const FormatLayout& f, std::uint64_t a, std::uint64_t b,
                 const RoundingChoice& choice, const Platform& platform);
WideResult SubtractIn(const FormatLayout& f, std::uint64_t a, std::uint64_t b,
                      const RoundingChoice& choice, const Platform& platform);
WideResult MultiplyIn(const FormatLayout& f, std::uint64_t a, std::uint64_t b,
                      const RoundingChoice& choice, const Platform& platform);
WideResult DivideIn(const FormatLayout& f, std::uint64_t a, std::uint64_t b,
                    const RoundingChoice& choice, const Platform& platform);
WideResult SqrtIn(const FormatLayout& f, std::uint64_t a, const RoundingChoice& choice,
                  const Platform& platform);
// a x b + c; infinity times zero is invalid even when c is a quiet NaN. arm reads the
// operands' NaNs as c, a, b and gives its default NaN for infinity times zero plus a quiet
// NaN.
WideResult FmaIn(const FormatLayout& f, std::uint64_t a, std::uint64_t b, std::uint64_t c,
                 const RoundingChoice& choice, const Platform& platform);
// a - n x b, n the integer nearest a / b (the even one at a tie); exact in every mode.
WideResult RemIn(const FormatLayout& f, std::uint64_t a, std::uint64_t b, const Platform& platform);

}  // namespace fpw
