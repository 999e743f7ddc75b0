/*
 * Tabulates single operations on binary32 patterns with the pattern due in each of five rounding
 * modes, for tests to loop over. A row ties one case text to one reading; many texts come twice,
 * because fields 0 and 255 are ordinary binades to the workbench reading but zeros, subnormals,
 * infinities and NaNs to ieee. Rows whose modes agree go through All; the others list five
 * entries, with kNone for a mode whose result leaves the range. The tests pick an entry by the
 * numeric value of Rounding, so the order of the entries must match that enum.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/model/Reading.h"

namespace fpw::test_support {

// Expected patterns in the five modes, in the order of the Rounding enum: near_even,
// near_maxMag, minMag, min, max. Nothing where the reading has no pattern.
using PerMode = std::array<std::optional<std::uint32_t>, 5>;

// Suits results that no mode can change: exact ones, infinities, NaNs, or a case without a pattern
// in every mode. An ieee sum that cancels to zero is exact and yet does not qualify, since its
// sign depends on the mode: 3F800000-3F800000 expects 80000000 in min and 00000000 in the other
// four.
constexpr PerMode All(std::optional<std::uint32_t> pattern) {
  return {pattern, pattern, pattern, pattern, pattern};
}
// Absence can depend on the mode. 7FFFFFFF+73800000 is 2^129 - 2^104, halfway between 7FFFFFFF and
// 2^129: both nearest modes and max go up to 2^129, for which there is no field, while minMag and
// min stay at 7FFFFFFF.
inline constexpr std::optional<std::uint32_t> kNone = std::nullopt;

// Rows fill the fields by position, and name and line share a type, so swapping those two would
// still compile.
struct NamedCase {
  const char* name;
  // Two patterns of eight hex digits with the operator between them and no spaces:
  // 3F800000/40400000 is 1 / 3.
  const char* line;
  // Decides what the digits mean: 7F800000*00000000 is 2^128 x 2^-127 = 2, pattern 40000000, to
  // the workbench reading, but infinity times zero, pattern 7FC00000, to ieee.
  Reading reading;
  // The directed modes depend on the sign. BF800000-33800000 is the tie -1 - 2^-24: near_even,
  // minMag and max give BF800000, while near_maxMag and min move away from zero to BF800001.
  PerMode expected;
};

// Cases worked out by hand, each for one reading; a rounder that cuts instead of
// rounding, or that forgets what the double result lost, fails many of them.
inline constexpr Reading kW = Reading::kWorkbench;
// No row of this reading uses kNone: an overflow gives an infinity or the largest finite pattern,
// and a NaN result is expected as 7FC00000 whatever the sign and payload of the operand.
inline constexpr Reading kI = Reading::kIeee;
// clang-format off
inline constexpr NamedCase kNamedCases[] = {
    // Ties (1 + 2^-24 lies halfway between 1 and 1 + 2^-23).
    {"tie stays on the even digit", "3F800000+33800000", kW,
     {0x3F800000, 0x3F800001, 0x3F800000, 0x3F800000, 0x3F800001}},
    {"tie goes up to the even digit", "3F800001+33800000", kW,
     {0x3F800002, 0x3F800002, 0x3F800001, 0x3F800001, 0x3F800002}},
    {"negative tie", "BF800000-33800000", kW,
     {0xBF800000, 0xBF800001, 0xBF800000, 0xBF800001, 0xBF800000}},
    {"product tie", "3F800003*3FC00000", kI,
     {0x3FC00004, 0x3FC00005, 0x3FC00004, 0x3FC00004, 0x3FC00005}},
    {"one third", "3F800000/40400000", kW,
     {0x3EAAAAAB, 0x3EAAAAAB, 0x3EAAAAAA, 0x3EAAAAAA, 0x3EAAAAAB}},
    {"minus one third", "BF800000/40400000", kI,
     {0xBEAAAAAB, 0xBEAAAAAB, 0xBEAAAAAA, 0xBEAAAAAB, 0xBEAAAAAA}},

    // Carry into the exponent.
    {"rounding carries into the exponent", "3FFFFFFF+33800000", kW,
     {0x40000000, 0x40000000, 0x3FFFFFFF, 0x3FFFFFFF, 0x40000000}},
    {"carry to 2^128 is field 255", "7F7FFFFF+73000000", kW,
     {0x7F800000, 0x7F800000, 0x7F7FFFFF, 0x7F7FFFFF, 0x7F800000}},
    {"carry to 2^128 overflows", "7F7FFFFF+73000000", kI,
     {0x7F800000, 0x7F800000, 0x7F7FFFFF, 0x7F7FFFFF, 0x7F800000}},
    {"carry to 2^129 leaves the range", "7FFFFFFF+73800000", kW,
     {kNone, kNone, 0x7FFFFFFF, 0x7FFFFFFF, kNone}},
    {"carry from the subnormals into 2^-126", "00FFFFFF*3F000000", kI,
     {0x00800000, 0x00800000, 0x007FFFFF, 0x007FFFFF, 0x00800000}},

    // Exponent gaps: 2^-36 fits the double sum, 2^-64 survives only in the residual.
    {"gap of 36", "3F800000+2D800000", kW,
     {0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000, 0x3F800001}},
    {"gap of 64, sum", "3F800000+1F800000", kW,
     {0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000, 0x3F800001}},
    {"gap of 64, difference", "3F800000-1F800000", kW,
     {0x3F800000, 0x3F800000, 0x3F7FFFFF, 0x3F7FFFFF, 0x3F800000}},
    {"gap of 64, negative", "BF800000-1F800000", kI,
     {0xBF800000, 0xBF800000, 0xBF800000, 0xBF800001, 0xBF800000}},
    {"gap across the whole range", "7FFFFFFF-00000000", kW,
     {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFE, 0x7FFFFFFE, 0x7FFFFFFF}},

    // Fields 0 and 255 in both readings.
    {"field 0 plus field 0", "00000000+00000000", kW, All(0x00800000)},
    {"zero plus zero", "00000000+00000000", kI, All(0x00000000)},
    {"field 255 plus field 255", "7F800000+7F800000", kW, All(kNone)},
    {"infinity plus infinity", "7F800000+7F800000", kI, All(0x7F800000)},
    {"field 255 minus itself", "7F800000-7F800000", kW, All(kNone)},
    {"infinity minus infinity", "7F800000-7F800000", kI, All(0x7FC00000)},
    {"field 255 times field 0", "7F800000*00000000", kW, All(0x40000000)},
    {"infinity times zero", "7F800000*00000000", kI, All(0x7FC00000)},
    {"one over field 0", "3F800000/00000000", kW, All(0x7F000000)},
    {"one over zero", "3F800000/00000000", kI, All(0x7F800000)},
    {"minus one over negative field 0", "BF800000/80000000", kW, All(0x7F000000)},
    {"minus one over negative zero", "BF800000/80000000", kI, All(0x7F800000)},
    {"field 0 over field 0", "00000000/80000000", kW, All(0xBF800000)},
    {"zero over zero", "00000000/80000000", kI, All(0x7FC00000)},
    {"largest field 0, halved", "00FFFFFF*3F000000", kW, All(0x007FFFFF)},
    {"field 255 with a fraction", "7FC00000+3F800000", kW,
     {0x7FC00000, 0x7FC00000, 0x7FC00000, 0x7FC00000, 0x7FC00001}},
    {"quiet NaN operand", "7FC00000+3F800000", kI, All(0x7FC00000)},
    {"negative field 255 times field 0", "FF800001*00000000", kW, All(0xC0000001)},
    {"signalling NaN operand", "FF800001*00000000", kI, All(0x7FC00000)},
    {"subnormal tie", "00000005*3F000000", kI,
     {0x00000002, 0x00000003, 0x00000002, 0x00000002, 0x00000003}},
    {"half the smallest subnormal", "00000001*3F000000", kI,
     {0x00000000, 0x00000001, 0x00000000, 0x00000000, 0x00000001}},
    {"negative underflow", "80000001*3E800000", kI,
     {0x80000000, 0x80000000, 0x80000000, 0x80000001, 0x80000000}},
    {"subnormal over infinity", "00400000/7F800000", kI, All(0x00000000)},

    // Zero results.
    {"difference of equal operands", "3F800000-3F800000", kW, All(kNone)},
    {"equal operands cancel", "3F800000-3F800000", kI,
     {0x00000000, 0x00000000, 0x00000000, 0x80000000, 0x00000000}},
    {"opposite operands cancel", "BF800000+3F800000", kI,
     {0x00000000, 0x00000000, 0x00000000, 0x80000000, 0x00000000}},
    {"zero minus zero", "00000000-00000000", kW, All(kNone)},
    {"positive zero minus itself", "00000000-00000000", kI,
     {0x00000000, 0x00000000, 0x00000000, 0x80000000, 0x00000000}},
    {"negative field 0 twice", "80000000+80000000", kW, All(0x80800000)},
    {"negative zeros add", "80000000+80000000", kI, All(0x80000000)},
    {"negative zero minus zero", "80000000-00000000", kI, All(0x80000000)},
    {"negative zero times one", "80000000*3F800000", kI, All(0x80000000)},

    // Results out of the workbench range, and ieee overflow.
    {"product reaches 2^128", "7F000000*40000000", kW, All(0x7F800000)},
    {"product overflows", "7F000000*40000000", kI,
     {0x7F800000, 0x7F800000, 0x7F7FFFFF, 0x7F7FFFFF, 0x7F800000}},
    {"negative product overflows", "FF000000*40000000", kI,
     {0xFF800000, 0xFF800000, 0xFF7FFFFF, 0xFF800000, 0xFF7FFFFF}},
    {"product reaches 2^129", "7F800000*40000000", kW, All(kNone)},
    {"largest magnitude squared", "7FFFFFFF*7FFFFFFF", kW, All(kNone)},
    {"product below 2^-127", "00000000*3F000000", kW, All(kNone)},
    {"just below 2^-127, rounding up to it", "00000001*3F7FFFFE", kW, All(kNone)},
    {"quotient below 2^-127", "80000000/7F800000", kW, All(kNone)},
    {"quotient beyond 2^129", "7F800000/00000000", kW, All(kNone)},
};
// clang-format on

}  // namespace fpw::test_support
