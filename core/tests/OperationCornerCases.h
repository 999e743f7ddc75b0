/*
 * Pairs operations written as text, from square roots to comparisons, with the value and exception
 * flags due in each of six rounding modes. PerMode holds one ExpectedResult for each mode; All
 * fills it where the mode makes no difference, and the other rows spell out six entries. A value
 * is a binary32 pattern, an integer for f2i and f2u, or 0 or 1 for a comparison. NamedCases.h
 * declares a PerMode of its own in this namespace, over five bare patterns, so a source file can
 * include only one of the two headers.
 */
#pragma once

#include <array>
#include <cstdint>

#include "core/model/ExceptionFlags.h"
#include "core/model/ExpectedResult.h"

namespace fpw::test_support {

// Results and flags of the operations beyond + - * / worked out by hand, checked against
// both the model and the oracle, so that a slip in working them out cannot hide behind the
// same slip in either.

// Results in the order of kRoundings: near_even, near_maxMag, minMag, min, max, odd.
using PerMode = std::array<ExpectedResult, 6>;

// Fits a result that is the same in all six modes, with no flag unless one is passed. No row
// passes NX, because an inexact result lies between two neighbours and min and max take different
// ones. A sum that cancels is exact but does not fit either, as its zero is negative in min alone:
// fma 3F800000 3F800000 BF800000 expects 80000000 there and 0 in the other five.
constexpr PerMode All(std::uint32_t value, std::uint8_t flags = 0) {
  // The two outer pairs of braces open std::array and the built-in array within it; each inner
  // pair is one ExpectedResult. The spelled-out rows of the table nest the same way.
  return {{{value, flags},
           {value, flags},
           {value, flags},
           {value, flags},
           {value, flags},
           {value, flags}}};
}

// Marks a result that differs from the exact one. rint BE800000 expects it, while nearbyint of the
// same operand expects the same six values without it. In f2u BF000000, -0.5 goes to 0 with this
// flag in near_even, minMag and max; the other three modes round to -1, which no unsigned integer
// holds, and expect NV in its place, not both.
inline constexpr std::uint8_t NX = kFlagInexact;
// A signalling NaN raises it in every row that has one, even where the value is a number: min
// 3F800000 7F800001 gives 3F800000 with the flag. A quiet NaN passes silently through sqrt, eq and
// lt_quiet but raises it in lt, le, eq_signaling and the conversions to integers. Those
// conversions also raise it out of range and return the nearer limit, so f2i 4F000000 gives
// 7FFFFFFF; a NaN gives the upper limit.
inline constexpr std::uint8_t NV = kFlagInvalid;

// Carries no reading, unlike NamedCase: in these rows field 0 holds zeros and subnormals, and
// field 255 infinities and NaNs. Rows fill the fields by position.
struct CornerCase {
  const char* name;
  // An operation name, then one to three operands of eight hex digits, separated by spaces; fma a
  // b c is a x b + c. The operation decides how the digits are read: 80000000 is -2^31 for i2f,
  // 2^31 for u2f and -0 for sqrt. rem 40400000 40000000 takes 3 and 2: 3 / 2 is a tie, so n is the
  // even 2, and 3 - 2 x 2 = -1, pattern BF800000.
  const char* line;
  // f2i 40200000 converts 2.5: near_even gives 2, near_maxMag 3, minMag and min 2, max 3. Odd cuts
  // to 2 and, as a fraction was lost, sets the last bit: 3. For 1.5 the cut leaves 1, which is odd
  // already, and 4 is exact and stays 4. An entry written with a value alone expects no flags, as
  // in the nearbyint rows.
  PerMode expected;
};

// clang-format off
inline const CornerCase kCornerCases[] = {
    // Square roots.
    {"sqrt of -0 is -0", "sqrt 80000000", All(0x80000000)},
    {"sqrt of a negative number", "sqrt BF800000", All(0x7FC00000, NV)},
    {"sqrt of minus infinity", "sqrt FF800000", All(0x7FC00000, NV)},
    {"sqrt of a signalling NaN", "sqrt 7F800001", All(0x7FC00000, NV)},
    {"sqrt of a quiet NaN", "sqrt FFC00000", All(0x7FC00000)},
    {"sqrt of 4 is exact", "sqrt 40800000", All(0x40000000)},
    // 2^-74.5 = 0xB504F3.33.. x 2^-98: below the half, and odd already.
    {"sqrt of the smallest subnormal", "sqrt 00000001",
     {{{0x1A3504F3, NX}, {0x1A3504F3, NX}, {0x1A3504F3, NX}, {0x1A3504F3, NX},
       {0x1A3504F4, NX}, {0x1A3504F3, NX}}}},
    {"sqrt of the largest finite", "sqrt 7F7FFFFF",
     {{{0x5F7FFFFF, NX}, {0x5F7FFFFF, NX}, {0x5F7FFFFF, NX}, {0x5F7FFFFF, NX},
       {0x5F800000, NX}, {0x5F7FFFFF, NX}}}},

    // Fused multiply-add: one rounding, and the sign of an exact zero.
    {"fma cancels exactly", "fma 3F800000 3F800000 BF800000",
     {{{0}, {0}, {0}, {0x80000000}, {0}, {0}}}},
    {"fma cancels a negative product exactly", "fma BF800000 3F800000 3F800000",
     {{{0}, {0}, {0}, {0x80000000}, {0}, {0}}}},
    {"fma of -0 x 1 + 0", "fma 80000000 3F800000 00000000",
     {{{0}, {0}, {0}, {0x80000000}, {0}, {0}}}},
    {"fma of -0 x 1 - 0", "fma 80000000 3F800000 80000000", All(0x80000000)},
    {"fma of 0 x -1 + 1 keeps c", "fma 00000000 BF800000 3F800000", All(0x3F800000)},
    // (1 + 2^-23)^2 - (1 + 2^-22) = 2^-46: a rounded product would leave 0.
    {"fma keeps the whole product", "fma 3F800001 3F800001 BF800002", All(0x28800000)},
    // (1 + 2^-23)(1 - 2^-24) + 2^-47 = 1 + 2^-24 exactly: a tie between 1 and 1 + 2^-23.
    {"fma tie", "fma 3F800001 3F7FFFFF 28000000",
     {{{0x3F800000, NX}, {0x3F800001, NX}, {0x3F800000, NX}, {0x3F800000, NX},
       {0x3F800001, NX}, {0x3F800001, NX}}}},
    {"fma of infinity x 0 with a quiet NaN", "fma 7F800000 00000000 7FC00000",
     All(0x7FC00000, NV)},
    {"fma of infinity - infinity", "fma 7F800000 3F800000 FF800000", All(0x7FC00000, NV)},
    {"fma with a signalling addend", "fma 3F800000 3F800000 7F800001", All(0x7FC00000, NV)},
    {"fma keeps a product beyond the range", "fma 7F7FFFFF 40000000 FF7FFFFF",
     {{{0x7F7FFFFF}, {0x7F7FFFFF}, {0x7F7FFFFF}, {0x7F7FFFFF}, {0x7F7FFFFF}, {0x7F7FFFFF}}}},

    // Remainders: n is the integer nearest a / b, the even one at a tie.
    {"rem at the tie 3 / 2 takes n = 2", "rem 40400000 40000000", All(0xBF800000)},
    {"rem at the tie 5 / 2 takes n = 2", "rem 40A00000 40000000", All(0x3F800000)},
    {"rem at the tie 1 / 2 takes n = 0", "rem 3F800000 40000000", All(0x3F800000)},
    {"rem at the tie -3 / 2", "rem C0400000 40000000", All(0x3F800000)},
    {"rem of zero keeps the sign of a", "rem C0400000 3F800000", All(0x80000000)},
    {"rem by zero", "rem 3F800000 00000000", All(0x7FC00000, NV)},
    {"rem of infinity", "rem FF800000 3F800000", All(0x7FC00000, NV)},
    {"rem by infinity", "rem 3F800000 7F800000", All(0x3F800000)},
    {"rem of the largest by the smallest", "rem 7F7FFFFF 00000001", All(0x00000000)},
    {"rem to a subnormal", "rem 00800001 00000002", All(0x00000001)},
    {"rem of 2^127 by 3, reduced in several steps", "rem 7F000000 40400000", All(0xBF800000)},
    {"rem of 2^127 by 5, reduced in several steps", "rem 7F000000 40A00000", All(0xC0000000)},
    {"rem of the largest by 1 + 2^-23", "rem 7F7FFFFF 3F800001", All(0x3AC00000)},
    {"rem of a large number by a small normal", "rem 7EFFFFFD 00C00001", All(0x005EC2A1)},

    // Conversions at 2^31 and 2^32.
    {"f2i of 2^31 overflows", "f2i 4F000000", All(0x7FFFFFFF, NV)},
    {"f2i of -2^31 is the lowest int32", "f2i CF000000", All(0x80000000)},
    {"f2i just below 2^31", "f2i 4EFFFFFF", All(0x7FFFFF80)},
    {"f2i below -2^31 overflows", "f2i CF000001", All(0x80000000, NV)},
    {"f2i of a NaN", "f2i FFC00000", All(0x7FFFFFFF, NV)},
    {"f2i of minus infinity", "f2i FF800000", All(0x80000000, NV)},
    {"f2u of 2^32 overflows", "f2u 4F800000", All(0xFFFFFFFF, NV)},
    {"f2u just below 2^32", "f2u 4F7FFFFF", All(0xFFFFFF00)},
    {"f2u of 2^31", "f2u 4F000000", All(0x80000000)},
    {"f2u of -2^31", "f2u CF000000", All(0x00000000, NV)},
    {"f2u of a NaN", "f2u 7FC00000", All(0xFFFFFFFF, NV)},
    {"f2i of 1.5", "f2i 3FC00000",
     {{{2, NX}, {2, NX}, {1, NX}, {1, NX}, {2, NX}, {1, NX}}}},
    {"f2i of -1.5", "f2i BFC00000",
     {{{0xFFFFFFFE, NX}, {0xFFFFFFFE, NX}, {0xFFFFFFFF, NX}, {0xFFFFFFFE, NX},
       {0xFFFFFFFF, NX}, {0xFFFFFFFF, NX}}}},
    {"f2i of 2.5", "f2i 40200000",
     {{{2, NX}, {3, NX}, {2, NX}, {2, NX}, {3, NX}, {3, NX}}}},
    {"f2i of 4 stays even in odd", "f2i 40800000", All(4)},
    {"f2i of -0.25 is -1 in odd", "f2i BE800000",
     {{{0, NX}, {0, NX}, {0, NX}, {0xFFFFFFFF, NX}, {0, NX}, {0xFFFFFFFF, NX}}}},
    {"f2u of -0.5 rounds to 0 or to -1", "f2u BF000000",
     {{{0, NX}, {0, NV}, {0, NX}, {0, NV}, {0, NX}, {0, NV}}}},
    {"f2u of -0 is 0", "f2u 80000000", All(0)},
    {"i2f of 2^31 - 1", "i2f 7FFFFFFF",
     {{{0x4F000000, NX}, {0x4F000000, NX}, {0x4EFFFFFF, NX}, {0x4EFFFFFF, NX},
       {0x4F000000, NX}, {0x4EFFFFFF, NX}}}},
    {"i2f of -2^31", "i2f 80000000", All(0xCF000000)},
    {"i2f of -(2^31 - 1)", "i2f 80000001",
     {{{0xCF000000, NX}, {0xCF000000, NX}, {0xCEFFFFFF, NX}, {0xCF000000, NX},
       {0xCEFFFFFF, NX}, {0xCEFFFFFF, NX}}}},
    {"u2f of 2^32 - 1", "u2f FFFFFFFF",
     {{{0x4F800000, NX}, {0x4F800000, NX}, {0x4F7FFFFF, NX}, {0x4F7FFFFF, NX},
       {0x4F800000, NX}, {0x4F7FFFFF, NX}}}},
    {"u2f of 2^31", "u2f 80000000", All(0x4F000000)},

    // Round to an integral value.
    // Round to odd cuts the fraction and sets the last bit: the odd one of the two integers.
    {"rint of -0.25 keeps the sign", "rint BE800000",
     {{{0x80000000, NX}, {0x80000000, NX}, {0x80000000, NX}, {0xBF800000, NX},
       {0x80000000, NX}, {0xBF800000, NX}}}},
    {"rint of 1.5", "rint 3FC00000",
     {{{0x40000000, NX}, {0x40000000, NX}, {0x3F800000, NX}, {0x3F800000, NX},
       {0x40000000, NX}, {0x3F800000, NX}}}},
    {"rint of 0.5", "rint 3F000000",
     {{{0, NX}, {0x3F800000, NX}, {0, NX}, {0, NX}, {0x3F800000, NX}, {0x3F800000, NX}}}},
    {"rint of 2^23 + 1 is whole", "rint 4B000001", All(0x4B000001)},
    {"rint of the smallest subnormal", "rint 00000001",
     {{{0, NX}, {0, NX}, {0, NX}, {0, NX}, {0x3F800000, NX}, {0x3F800000, NX}}}},
    {"rint of 0.00824 goes to 1 in odd", "rint 3C072C85",
     {{{0, NX}, {0, NX}, {0, NX}, {0, NX}, {0x3F800000, NX}, {0x3F800000, NX}}}},
    {"rint of 4.5", "rint 40900000",
     {{{0x40800000, NX}, {0x40A00000, NX}, {0x40800000, NX}, {0x40800000, NX},
       {0x40A00000, NX}, {0x40A00000, NX}}}},
    {"rint of 2^23 - 0.5 in odd stays below 2^23", "rint 4AFFFFFF",
     {{{0x4B000000, NX}, {0x4B000000, NX}, {0x4AFFFFFE, NX}, {0x4AFFFFFE, NX},
       {0x4B000000, NX}, {0x4AFFFFFE, NX}}}},
    {"rint of a signalling NaN", "rint FF800001", All(0x7FC00000, NV)},
    // nearbyint rounds as rint and never raises inexact.
    {"nearbyint of -0.25", "nearbyint BE800000",
     {{{0x80000000}, {0x80000000}, {0x80000000}, {0xBF800000}, {0x80000000}, {0xBF800000}}}},
    {"nearbyint of 4.5", "nearbyint 40900000",
     {{{0x40800000}, {0x40A00000}, {0x40800000}, {0x40800000}, {0x40A00000}, {0x40A00000}}}},
    {"nearbyint of a signalling NaN", "nearbyint 7F800001", All(0x7FC00000, NV)},
    {"nearbyint of minus infinity", "nearbyint FF800000", All(0xFF800000)},

    // minimumNumber and maximumNumber.
    {"min of -0 and +0", "min 00000000 80000000", All(0x80000000)},
    {"max of -0 and +0", "max 80000000 00000000", All(0x00000000)},
    {"min with a quiet NaN", "min 7FC00000 BF800000", All(0xBF800000)},
    {"max with a quiet NaN", "max 3F800000 FFC00000", All(0x3F800000)},
    {"min with a signalling NaN", "min 3F800000 7F800001", All(0x3F800000, NV)},
    {"max with a signalling NaN", "max FF800001 BF800000", All(0xBF800000, NV)},
    {"min of two quiet NaNs", "min 7FC00001 FFC00000", All(0x7FC00000)},
    {"max of two NaNs, one signalling", "max 7FC00000 7F800001", All(0x7FC00000, NV)},
    {"min of infinities", "min 7F800000 FF800000", All(0xFF800000)},

    // Comparisons.
    {"eq of zeros", "eq 80000000 00000000", All(1)},
    {"lt of zeros", "lt 80000000 00000000", All(0)},
    {"le of zeros", "le 00000000 80000000", All(1)},
    {"eq of a quiet NaN is quiet", "eq 7FC00000 7FC00000", All(0)},
    {"eq of a signalling NaN", "eq 7F800001 3F800000", All(0, NV)},
    {"eq_signaling of a quiet NaN", "eq_signaling 3F800000 7FC00000", All(0, NV)},
    {"lt of a quiet NaN", "lt 7FC00000 3F800000", All(0, NV)},
    {"le of a quiet NaN", "le 3F800000 FFC00000", All(0, NV)},
    {"lt_quiet of a quiet NaN", "lt_quiet 7FC00000 3F800000", All(0)},
    {"le_quiet of a signalling NaN", "le_quiet 3F800000 FF800001", All(0, NV)},
    {"lt of negatives", "lt BF800001 BF800000", All(1)},
    {"le of infinities", "le FF800000 7F800000", All(1)},
};
// clang-format on

}  // namespace fpw::test_support
