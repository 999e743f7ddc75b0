#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/TestCase.h"

namespace fpw {

// How a binary32 pattern is read.
enum class Reading {
  kWorkbench,  // every pattern normalised: field 0 is 2^-127 x 1.f, field 255 is
               // 2^128 x 1.f; no zero, subnormal, infinity or NaN
  kIeee,       // IEEE 754 binary32: signed zeros, subnormals, infinities, NaNs
};

// The rounding of the exact result to a pattern.
enum class Rounding {
  kNearEven,    // to nearest, ties to even
  kNearMaxMag,  // to nearest, ties away from zero
  kMinMag,      // toward zero
  kMin,         // toward minus infinity
  kMax,         // toward plus infinity
  kOdd,         // toward zero, then the last bit set when anything was cut off; an
                // overflow gives the largest finite magnitude
};

// Every rounding, in the order of the enum.
inline constexpr std::array<Rounding, 6> kRoundings = {Rounding::kNearEven, Rounding::kNearMaxMag,
                                                       Rounding::kMinMag,   Rounding::kMin,
                                                       Rounding::kMax,      Rounding::kOdd};

// The outcome of one case.
enum class Verdict {
  kPass,       // the expected pattern (in the ieee reading any NaN answers a NaN)
  kClose,      // another pattern within the allowed units in the last place
  kFail,       // any other pattern
  kFlags,      // the expected pattern, but other IEEE exception flags
  kUnstable,   // answers that differ between tries, one of them failing
  kNoAnswer,   // the unit said nothing before the timeout
  kGarbled,    // the unit's line held no pattern
  kUnchecked,  // the reading has no pattern for the exact result
};

// "workbench", "ieee"; nothing for any other name.
std::optional<Reading> ParseReading(std::string_view name);
std::string_view ReadingName(Reading reading);

// "near_even", "near_maxMag", "minMag", "min", "max", "odd"; nothing for any other name.
std::optional<Rounding> ParseRounding(std::string_view name);
std::string_view RoundingName(Rounding rounding);

// What is known of each verdict, one row a verdict, in the order every report shows them
// (the order of the enum): its name in reports and options, and whether it fails a run.
struct VerdictRow {
  Verdict verdict;
  std::string_view name;
  bool failure;
};
inline constexpr std::array<VerdictRow, 8> kVerdictTable = {{
    {Verdict::kPass, "pass", false},
    {Verdict::kClose, "close", false},
    {Verdict::kFail, "fail", true},
    {Verdict::kFlags, "flags", true},
    {Verdict::kUnstable, "unstable", true},
    {Verdict::kNoAnswer, "no-answer", true},
    {Verdict::kGarbled, "garbled", true},
    {Verdict::kUnchecked, "unchecked", false},
}};

constexpr const VerdictRow& VerdictRowOf(Verdict verdict) {
  return kVerdictTable[static_cast<std::size_t>(verdict)];
}

// "pass", "close", "fail", "flags", "unstable", "no-answer", "garbled", "unchecked".
constexpr std::string_view VerdictName(Verdict verdict) { return VerdictRowOf(verdict).name; }

// The verdict of a name as VerdictName writes it; nothing for any other text.
std::optional<Verdict> ParseVerdictName(std::string_view name);

// The correctly rounded pattern of the exact result of the case. Nothing in the
// workbench reading when the result has no pattern there: exactly zero, below 2^-127
// in magnitude, or rounding to 2^129 or more. In the ieee reading every case has a
// pattern (a NaN result gives 7FC00000). A case whose operator is none of + - * / has
// none in either reading.
//   3F800000+33800000 (1 + 2^-24), near_even -> 3F800000; near_maxMag, max -> 3F800001
//   3F800000-3F800000, workbench -> nothing; ieee -> 00000000, and 80000000 in min
//   7F000000*40000000 (2^128), workbench -> 7F800000; ieee near_even -> 7F800000 (the
//   infinity), minMag -> 7F7FFFFF
std::optional<std::uint32_t> ExpectedPattern(const TestCase& test_case, Reading reading,
                                             Rounding rounding);

// The signed distance from `expected` to `got`, counted along the patterns in the
// order of their values: positive when `got` is the larger value, negative when it is
// the smaller, whatever the signs. In the ieee reading both zeros stand at one place,
// an infinity one step beyond the largest finite magnitude, and a NaN has no place
// (nothing); in the workbench reading the two smallest magnitudes of opposite signs are
// neighbours.
//   3F800000 -> 3F800001: +1       BF800000 -> BF800001: -1
//   ieee 80000001 -> 00000001: +2  workbench 80000000 -> 00000000: +1
std::optional<std::int64_t> UlpDistance(std::uint32_t expected, std::uint32_t got, Reading reading);

// Whether a verdict fails a run: fail, flags, unstable, no-answer and garbled; pass,
// close and unchecked do not.
constexpr bool IsFailure(Verdict verdict) { return VerdictRowOf(verdict).failure; }

// kPass for the same pattern, and in the ieee reading for any NaN answering a NaN;
// kClose for another pattern at most `ulps` units away, for ulps above 0; kFail otherwise,
// and always for a zero of the wrong sign, which stands at distance 0.
Verdict Judge(std::uint32_t expected, std::uint32_t got, Reading reading, std::uint32_t ulps);

}  // namespace fpw
