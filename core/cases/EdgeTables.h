#pragma once

#include <array>
#include <cstdint>

namespace fpw {

// The patterns edge-weighted operands are built from. An operand is a sign-and-exponent
// pattern (bits 31..23) ORed with a significand pattern (bits 22..0). The exponent comments
// give the unbiased exponent of the field; field 0 and field 255 are the two limits
// (subnormal and infinity or NaN in the ieee reading, 2^-127 and 2^128 in the workbench
// reading).

// The exponents walked pair by pair: the limits, the neighbours of 1, and +-24 around the
// bias (where an operand falls just off the end of a 24-bit significand).
inline constexpr std::array<std::uint32_t, 22> kWalkExponents = {
    0x00000000,  // +, field 0
    0x00800000,  // +, -126
    0x33800000,  // +, -24
    0x3E800000,  // +, -2
    0x3F000000,  // +, -1
    0x3F800000,  // +, 0
    0x40000000,  // +, 1
    0x40800000,  // +, 2
    0x4B800000,  // +, 24
    0x7F000000,  // +, 127
    0x7F800000,  // +, field 255
    0x80000000,  // -, field 0
    0x80800000,  // -, -126
    0xB3800000,  // -, -24
    0xBE800000,  // -, -2
    0xBF000000,  // -, -1
    0xBF800000,  // -, 0
    0xC0000000,  // -, 1
    0xC0800000,  // -, 2
    0xCB800000,  // -, 24
    0xFE800000,  // -, 126
    0xFF800000,  // -, field 255
};

// The exponents random operands draw from: those above, and the neighbours of 2^32 and 2^64
// where integer conversions and wide products carry.
inline constexpr std::array<std::uint32_t, 50> kDrawnExponents = {
    0x00000000, 0x00800000, 0x01000000, 0x33800000, 0x3D800000,  // +: field 0, -126, -125, -24, -4
    0x3E000000, 0x3E800000, 0x3F000000, 0x3F800000, 0x40000000,  // +: -3, -2, -1, 0, 1
    0x40800000, 0x41000000, 0x41800000, 0x4B800000, 0x4E000000,  // +: 2, 3, 4, 24, 29
    0x4E800000, 0x4F000000, 0x4F800000, 0x5E000000, 0x5E800000,  // +: 30, 31, 32, 61, 62
    0x5F000000, 0x5F800000, 0x7E800000, 0x7F000000, 0x7F800000,  // +: 63, 64, 126, 127, field 255
    0x80000000, 0x80800000, 0x81000000, 0xB3800000, 0xBD800000,  // -: field 0, -126, -125, -24, -4
    0xBE000000, 0xBE800000, 0xBF000000, 0xBF800000, 0xC0000000,  // -: -3, -2, -1, 0, 1
    0xC0800000, 0xC1000000, 0xC1800000, 0xCB800000, 0xCE000000,  // -: 2, 3, 4, 24, 29
    0xCE800000, 0xCF000000, 0xCF800000, 0xDE000000, 0xDE800000,  // -: 30, 31, 32, 61, 62
    0xDF000000, 0xDF800000, 0xFE800000, 0xFF000000, 0xFF800000,  // -: 63, 64, 126, 127, field 255
};

// The significands of the first walk: zero, the last bit, all ones, all ones but the last.
inline constexpr std::array<std::uint32_t, 4> kWalkSignificands = {
    0x00000000,
    0x00000001,
    0x007FFFFF,
    0x007FFFFE,
};

// The significands of the second walk, and the terms of the sums random operands are
// drawn from: zero, each single bit, runs of ones from the top, all ones, all ones with
// one zero, runs of ones from the bottom.
inline constexpr std::array<std::uint32_t, 88> kSignificands = {
    // zero and the single bits, from the bottom
    0x00000000,
    0x00000001,
    0x00000002,
    0x00000004,
    0x00000008,
    0x00000010,
    0x00000020,
    0x00000040,
    0x00000080,
    0x00000100,
    0x00000200,
    0x00000400,
    0x00000800,
    0x00001000,
    0x00002000,
    0x00004000,
    0x00008000,
    0x00010000,
    0x00020000,
    0x00040000,
    0x00080000,
    0x00100000,
    0x00200000,
    0x00400000,
    // runs of ones from the top, growing to all ones
    0x00600000,
    0x00700000,
    0x00780000,
    0x007C0000,
    0x007E0000,
    0x007F0000,
    0x007F8000,
    0x007FC000,
    0x007FE000,
    0x007FF000,
    0x007FF800,
    0x007FFC00,
    0x007FFE00,
    0x007FFF00,
    0x007FFF80,
    0x007FFFC0,
    0x007FFFE0,
    0x007FFFF0,
    0x007FFFF8,
    0x007FFFFC,
    0x007FFFFE,
    0x007FFFFF,
    // all ones with one zero, the zero moving up
    0x007FFFFD,
    0x007FFFFB,
    0x007FFFF7,
    0x007FFFEF,
    0x007FFFDF,
    0x007FFFBF,
    0x007FFF7F,
    0x007FFEFF,
    0x007FFDFF,
    0x007FFBFF,
    0x007FF7FF,
    0x007FEFFF,
    0x007FDFFF,
    0x007FBFFF,
    0x007F7FFF,
    0x007EFFFF,
    0x007DFFFF,
    0x007BFFFF,
    0x0077FFFF,
    0x006FFFFF,
    0x005FFFFF,
    0x003FFFFF,
    // runs of ones from the bottom, shrinking
    0x001FFFFF,
    0x000FFFFF,
    0x0007FFFF,
    0x0003FFFF,
    0x0001FFFF,
    0x0000FFFF,
    0x00007FFF,
    0x00003FFF,
    0x00001FFF,
    0x00000FFF,
    0x000007FF,
    0x000003FF,
    0x000001FF,
    0x000000FF,
    0x0000007F,
    0x0000003F,
    0x0000001F,
    0x0000000F,
    0x00000007,
    0x00000003,
};

// The widths of the windows of exponent fields around the bias that random operands draw
// from, each window [128 - width / 2, 127 + width / 2]. The whole range stands twice: two
// draws in seven span it.
inline constexpr std::array<std::uint32_t, 7> kExponentWindowWidths = {256, 256, 128, 64,
                                                                       32,  16,  8};

}  // namespace fpw
