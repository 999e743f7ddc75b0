/*
 * Rounds chosen values to binary32 and compares the pattern and the exception flags with constants
 * written out by hand, so the model is never checked against itself. A table goes through
 * RoundBinary32, which takes a significand, a power of two and a sticky bit. RoundIeee is then
 * called directly with the biased exponent field and a left-aligned significand. The last test
 * pins the names of the flags and of the tininess choices.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/model/ExceptionFlags.h"
#include "core/model/Reading.h"
#include "core/model/RoundBinary32.h"
#include "core/model/Rounding.h"

namespace fpw {
namespace {

constexpr Reading kW = Reading::kWorkbench;
constexpr Reading kI = Reading::kIeee;
constexpr Tininess kAfter = Tininess::kAfterRounding;
constexpr Tininess kBefore = Tininess::kBeforeRounding;
// Expected where the workbench reading has no pattern for the value: one that rounds up to 2^129,
// or one below 2^-127, even when rounding upward.
constexpr std::optional<std::uint32_t> kNone = std::nullopt;

struct KernelCase {
  const char* name;
  // Sign, exponent, significand and an optional sticky bit; the magnitude is significand *
  // 2^exponent. {false, -24, 0x1000001} is 1 + 2^-24, halfway between 3F800000 and 3F800001. With
  // the sticky bit set it lies just above the tie, so near-even gives 3F800001 instead of
  // 3F800000.
  UnroundedResult value;
  // Decides what the top field means: 0xFFFFFF * 2^105 overflows to 7F800000 in the ieee reading,
  // but is the ordinary number 7FFFFFFF in the workbench one.
  Reading reading;
  Rounding rounding;
  // Changes the underflow flag, not the pattern. 0x1FFFFFF * 2^-151 is 2^-126 - 2^-151: below
  // 2^-126 before rounding, but its 25 bits round to 2^-126 at 24 bits. Near-even therefore gives
  // 00800000 both times, with flags 0x01 for kAfter and 0x03 for kBefore.
  Tininess tininess;
  std::optional<std::uint32_t> pattern;
  // Bit 0x01 is inexact, 0x02 underflow and 0x04 overflow, so 0x03 is a tiny inexact result and
  // 0x05 an overflow. An exact subnormal raises nothing, and the workbench rows expect 0 even when
  // bits are lost.
  std::uint8_t flags;
};

// The examples in the header, and the edges of the significand and of the cut.
// clang-format off
constexpr KernelCase kKernelCases[] = {
    {"one", {false, -23, 0x800000}, kI, Rounding::kNearEven, kAfter, 0x3F800000, 0},
    {"tie to even", {false, -24, 0x1000001}, kI, Rounding::kNearEven, kAfter, 0x3F800000, 0x01},
    {"tie away", {false, -24, 0x1000001}, kI, Rounding::kNearMaxMag, kAfter, 0x3F800001, 0x01},
    {"tie toward zero", {false, -24, 0x1000001}, kI, Rounding::kMinMag, kAfter, 0x3F800000, 0x01},
    {"tie down", {false, -24, 0x1000001}, kI, Rounding::kMin, kAfter, 0x3F800000, 0x01},
    {"tie up", {false, -24, 0x1000001}, kI, Rounding::kMax, kAfter, 0x3F800001, 0x01},
    {"tie to odd", {false, -24, 0x1000001}, kI, Rounding::kOdd, kAfter, 0x3F800001, 0x01},
    {"negative tie down", {true, -24, 0x1000001}, kI, Rounding::kMin, kAfter, 0xBF800001, 0x01},
    {"sticky above the tie", {false, -24, 0x1000001, true}, kI, Rounding::kNearEven, kAfter,
     0x3F800001, 0x01},
    {"sticky alone is inexact", {false, -23, 0x800000, true}, kI, Rounding::kMinMag, kAfter,
     0x3F800000, 0x01},
    {"64 significant bits", {false, -63, ~std::uint64_t{0}}, kI, Rounding::kMinMag, kAfter,
     0x3FFFFFFF, 0x01},
    {"64 bits, carry to 2", {false, -63, ~std::uint64_t{0}}, kI, Rounding::kNearEven, kAfter,
     0x40000000, 0x01},
    {"subnormal tie to even", {false, -150, 0x3}, kI, Rounding::kNearEven, kAfter, 0x00000002,
     0x03},
    {"subnormal to odd", {false, -150, 0x3}, kI, Rounding::kOdd, kAfter, 0x00000001, 0x03},
    {"exact smallest subnormal", {false, -151, 0x4}, kI, Rounding::kNearEven, kAfter, 0x00000001,
     0},
    {"exact largest subnormal", {false, -149, 0x7FFFFF}, kI, Rounding::kMinMag, kBefore,
     0x007FFFFF, 0},
    {"half the smallest subnormal", {false, -150, 0x1}, kI, Rounding::kNearEven, kAfter, 0, 0x03},
    {"far below the subnormals, up", {false, -300, ~std::uint64_t{0}}, kI, Rounding::kMax, kAfter,
     0x00000001, 0x03},
    {"far below the subnormals, near", {true, -300, 0x1}, kI, Rounding::kNearMaxMag, kAfter,
     0x80000000, 0x03},
    {"rounds to 2^-126, tiny after", {false, -150, 0xFFFFFF}, kI, Rounding::kNearEven, kAfter,
     0x00800000, 0x03},
    {"rounds to 2^-126, not tiny after", {false, -151, 0x1FFFFFF}, kI, Rounding::kNearEven,
     kAfter, 0x00800000, 0x01},
    {"rounds to 2^-126, tiny before", {false, -151, 0x1FFFFFF}, kI, Rounding::kNearEven, kBefore,
     0x00800000, 0x03},
    {"odd never leaves the tiny binade", {false, -151, 0x1FFFFFF}, kI, Rounding::kOdd, kAfter,
     0x007FFFFF, 0x03},
    {"overflow to infinity", {false, 105, 0xFFFFFF}, kI, Rounding::kNearEven, kAfter, 0x7F800000,
     0x05},
    {"overflow toward zero", {false, 105, 0xFFFFFF}, kI, Rounding::kMinMag, kAfter, 0x7F7FFFFF,
     0x05},
    {"overflow to odd", {true, 105, 0xFFFFFF}, kI, Rounding::kOdd, kAfter, 0xFF7FFFFF, 0x05},
    {"negative overflow down", {true, 105, 0xFFFFFF}, kI, Rounding::kMin, kAfter, 0xFF800000,
     0x05},
    {"negative overflow up", {true, 105, 0xFFFFFF}, kI, Rounding::kMax, kAfter, 0xFF7FFFFF, 0x05},
    {"far beyond the range", {false, 300, 0x1}, kI, Rounding::kNearEven, kAfter, 0x7F800000,
     0x05},
    {"carry into 2^128", {false, 104, 0x1FFFFFF}, kI, Rounding::kNearEven, kAfter, 0x7F800000,
     0x05},
    {"largest finite, not overflow", {false, 102, 0x3FFFFFD}, kI, Rounding::kNearEven, kAfter,
     0x7F7FFFFF, 0x01},
    {"workbench keeps field 255", {false, 105, 0xFFFFFF}, kW, Rounding::kNearEven, kAfter,
     0x7FFFFFFF, 0},
    {"workbench carry to 2^129", {false, 104, 0x1FFFFFF}, kW, Rounding::kNearEven, kAfter, kNone,
     0},
    {"workbench below 2^-127", {false, -151, 0xFFFFFF}, kW, Rounding::kMax, kAfter, kNone, 0},
    {"workbench field 0", {true, -150, 0xFFFFFF}, kW, Rounding::kMin, kAfter, 0x807FFFFF, 0},
    {"workbench no flags", {false, -24, 0x1000001}, kW, Rounding::kNearEven, kAfter, 0x3F800000,
     0},
};
// clang-format on

TEST(RoundBinary32, WorkedCases) {
  for (const KernelCase& c : kKernelCases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::string(RoundingName(c.rounding)));
    const ExpectedResult result = RoundBinary32(c.value, c.reading, c.rounding, c.tininess);
    // Compares optionals, so a kNone row fails if any pattern comes back. EXPECT rather than
    // ASSERT lets the flags and the remaining rows still be checked.
    EXPECT_EQ(result.pattern, c.pattern);
    EXPECT_EQ(result.flags, c.flags);
  }
}

// The rounding for a known binade: the header's example, the select below 2^-150 in each
// direction, and an overflow.
TEST(RoundIeee, KnownBinade) {
  // The leading one sits in bit 63, so this reads as 1.5 times the power of two of the binade.
  constexpr std::uint64_t kOneAndHalf = 0xC000000000000000u;
  // Field -22 means 2^(-22 - 127) = 2^-149, the smallest subnormal. The value is 1.5 of those
  // units, a tie between 1 and 2, and even gives 2.
  EXPECT_EQ((RoundIeee<Rounding::kNearEven>(false, -22, kOneAndHalf, kAfter).Unpacked()),
            (ExpectedResult{0x00000002, 0x03}));
  // Field -30 gives 1.5 * 2^-157, far less than half a unit, so nearest gives zero; the next two
  // cases show downward on a negative value and odd giving one unit instead.
  EXPECT_EQ((RoundIeee<Rounding::kNearEven>(false, -30, kOneAndHalf, kAfter).Unpacked()),
            (ExpectedResult{0x00000000, 0x03}));
  EXPECT_EQ((RoundIeee<Rounding::kMin>(true, -30, kOneAndHalf, kBefore).Unpacked()),
            (ExpectedResult{0x80000001, 0x03}));
  EXPECT_EQ((RoundIeee<Rounding::kOdd>(false, -30, kOneAndHalf, kAfter).Unpacked()),
            (ExpectedResult{0x00000001, 0x03}));
  // Rounding up moves a negative overflow toward zero, so it stops at the largest finite
  // magnitude, not at infinity.
  EXPECT_EQ((RoundIeee<Rounding::kMax>(true, 255, kOneAndHalf, kAfter).Unpacked()),
            (ExpectedResult{0xFF7FFFFF, 0x05}));
}

TEST(ExceptionFlags, Names) {
  EXPECT_EQ(FlagNames(kFlagInexact | kFlagOverflow), "inexact,overflow");
  EXPECT_EQ(FlagNames(kAllFlags), "inexact,underflow,overflow,infinite,invalid");
  EXPECT_EQ(FlagNames(0), "");
  EXPECT_EQ(FlagName(kFlagInfinite), "infinite");
  // FlagName knows single flags only: two bits together, or a bit outside the five flags, give an
  // empty name.
  EXPECT_EQ(FlagName(0x03), "");
  EXPECT_EQ(FlagName(0x20), "");
  for (const Tininess tininess : {kAfter, kBefore}) {
    EXPECT_EQ(ParseTininess(TininessName(tininess)), tininess);
  }
  // The round trip above would hold for any pair of distinct names, so the text itself is pinned
  // here.
  EXPECT_EQ(TininessName(kBefore), "before");
  EXPECT_EQ(ParseTininess("After"), std::nullopt);
}

}  // namespace
}  // namespace fpw
