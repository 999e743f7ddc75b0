#pragma once

#include <array>
#include <cstdint>

#include "core/formats/Format.h"
#include "core/model/Platform.h"

namespace fpw {

// The NaN of an invalid operation in a format: the canonical NaN (the quiet bit and no
// payload; the one NaN of a format without a quiet bit), negative for x86 and the default of
// an x86 platform.
//   f16 riscv -> 7E00    f16 x86 -> FE00    e4m3 x86 -> FF    e5m2 riscv -> 7E
std::uint64_t DefaultNaNIn(const FormatLayout& format, const Platform& platform);

// The NaN result of an operation whose operands in the order the platform's rule reads them
// are `operands` (the first `count` used), by the rule of core/model/Platform.h at the
// format's width: x86 the first NaN quieted, arm the first signalling one quieted else the
// first quiet one, the others the default NaN.
//   f16 x86: (3C00, FD01) -> FF01     f64 arm: (7FF8000000000002, 7FF0000000000001)
//                                           -> 7FF8000000000001
std::uint64_t NaNResultIn(const FormatLayout& format, const Platform& platform,
                          const std::array<std::uint64_t, 3>& operands, int count);

// The NaN a conversion gives for the NaN `a` of format `from`: on a platform that passes
// payloads on, the sign and the payload below the quiet bit, kept from the top (cut at the
// bottom where the new format is narrower), quieted; else the default NaN. A format without
// a quiet bit has no payload.
//   x86 f32 7F800001 to f64 -> 7FF8000020000000     x86 f64 FFF0000020000001 to f32 -> FFC00001
std::uint64_t ConvertedNaN(const FormatLayout& from, const FormatLayout& to,
                           const Platform& platform, std::uint64_t a);

}  // namespace fpw
