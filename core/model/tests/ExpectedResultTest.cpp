/*
 * Checks the pattern and the exception flags that ExpectedWithFlags gives for + - * /, and how
 * ExpectedResult stores them. A table of hand-worked lines drives the ieee reading: each row is
 * parsed, run under both tininess settings, and compared with one pattern and the flag byte of
 * that setting. Separate tests cover the workbench reading, which raises no flags, and the
 * operations without a symbol, which give an empty result. The last test builds results directly,
 * with and without a pattern, and copies them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/model/ExceptionFlags.h"
#include "core/model/ExpectedResult.h"
#include "core/model/OperationCase.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"

namespace fpw {
namespace {

// One hand-worked case. The two flag bytes differ only where rounding to 24 bits lifts a tiny
// result to 2^-126: 3F800001*007FFFFF under kNE has inexact alone (0x01) when tininess is detected
// after rounding, and underflow as well (0x03) when it is detected before.
struct FlagCase {
  const char* name;
  // Two words of eight hex digits around the symbol, as ParseCaseLine reads them.
  const char* line;
  Rounding rounding;
  std::uint32_t pattern;
  // The flags are single bits that add up: 0x01 inexact, 0x02 underflow, 0x04 overflow, 0x08
  // division by zero, 0x10 invalid. So 0x03 is an underflow with inexact and 0x05 an overflow with
  // inexact.
  std::uint8_t flags_after;   // tininess detected after rounding
  std::uint8_t flags_before;  // and before
};

constexpr Rounding kNE = Rounding::kNearEven;
// Parts from kNE only at an exact tie. 00800001*3F000000 is 2^22 + 1/2 units of 2^-149: kNE gives
// the even 00400000, kNA gives 00400001.
constexpr Rounding kNA = Rounding::kNearMaxMag;
constexpr Rounding kZ = Rounding::kMinMag;
// Goes toward minus infinity, so it makes a negative result larger in magnitude: FF7FFFFF*40000000
// gives FF800000 here, but FF7FFFFF under kUp.
constexpr Rounding kDown = Rounding::kMin;
constexpr Rounding kUp = Rounding::kMax;
// One third is cut to 3EAAAAAA and, as bits were lost, its last bit is set: 3EAAAAAB. An exact
// result keeps an even last bit, as 3F800000*40000000 gives 40000000.
constexpr Rounding kOdd = Rounding::kOdd;

// Worked out by hand in the ieee reading.
// clang-format off
constexpr FlagCase kFlagCases[] = {
    {"exact sum", "3F800000+3F800000", kNE, 0x40000000, 0x00, 0x00},
    {"exact difference of neighbours", "3F800001-3F800000", kNE, 0x34000000, 0x00, 0x00},
    {"one third", "3F800000/40400000", kNE, 0x3EAAAAAB, 0x01, 0x01},
    {"one third toward zero", "3F800000/40400000", kZ, 0x3EAAAAAA, 0x01, 0x01},
    {"one third to odd", "3F800000/40400000", kOdd, 0x3EAAAAAB, 0x01, 0x01},
    {"two thirds to odd", "40000000/40400000", kOdd, 0x3F2AAAAB, 0x01, 0x01},
    {"exact result is even under odd", "3F800000*40000000", kOdd, 0x40000000, 0x00, 0x00},

    // Underflow: tiny and inexact, never an exact subnormal.
    {"exact subnormal product", "00800000*3F000000", kNE, 0x00400000, 0x00, 0x00},
    {"exact subnormal sum", "00000001+00000001", kNE, 0x00000002, 0x00, 0x00},
    {"exact subnormal difference", "00800000-00000001", kNE, 0x007FFFFF, 0x00, 0x00},
    {"subnormal tie to even", "00800001*3F000000", kNE, 0x00400000, 0x03, 0x03},
    {"subnormal tie away", "00800001*3F000000", kNA, 0x00400001, 0x03, 0x03},
    {"subnormal to odd", "00800001*3F000000", kOdd, 0x00400001, 0x03, 0x03},
    {"underflow to zero", "00000001*00000001", kNE, 0x00000000, 0x03, 0x03},
    {"underflow to the smallest", "00000001*00000001", kUp, 0x00000001, 0x03, 0x03},
    {"underflow to odd", "80000001*00000001", kOdd, 0x80000001, 0x03, 0x03},
    {"half the smallest, tie to zero", "00000001/40000000", kNE, 0x00000000, 0x03, 0x03},
    {"half the smallest, tie away", "00000001/40000000", kNA, 0x00000001, 0x03, 0x03},
    // (2^24 - 1) x 2^-150 takes 24 bits: tiny either way, though it rounds to 2^-126.
    {"24 bits below 2^-126", "00FFFFFF*3F000000", kNE, 0x00800000, 0x03, 0x03},
    // (2^46 - 1) x 2^-172 rounds to 2^-126 in 24 bits too: tiny only before rounding.
    {"rounds to 2^-126", "3F800001*007FFFFF", kNE, 0x00800000, 0x01, 0x03},
    {"rounds to 2^-126 upward", "3F800001*007FFFFF", kUp, 0x00800000, 0x01, 0x03},
    {"stays below 2^-126 toward zero", "3F800001*007FFFFF", kZ, 0x007FFFFF, 0x03, 0x03},
    {"stays below 2^-126 under odd", "3F800001*007FFFFF", kOdd, 0x007FFFFF, 0x03, 0x03},
    {"negative rounds to -2^-126", "BF800001*007FFFFF", kDown, 0x80800000, 0x01, 0x03},
    {"exactly 2^-126", "01000000*3F000000", kNE, 0x00800000, 0x00, 0x00},

    // Overflow, with inexact, in every direction.
    {"overflow to infinity", "7F7FFFFF*40000000", kNE, 0x7F800000, 0x05, 0x05},
    {"overflow toward zero", "7F7FFFFF*40000000", kZ, 0x7F7FFFFF, 0x05, 0x05},
    {"overflow up", "7F7FFFFF*40000000", kUp, 0x7F800000, 0x05, 0x05},
    {"overflow down", "7F7FFFFF*40000000", kDown, 0x7F7FFFFF, 0x05, 0x05},
    {"overflow to odd", "7F7FFFFF*40000000", kOdd, 0x7F7FFFFF, 0x05, 0x05},
    {"negative overflow down", "FF7FFFFF*40000000", kDown, 0xFF800000, 0x05, 0x05},
    {"negative overflow up", "FF7FFFFF*40000000", kUp, 0xFF7FFFFF, 0x05, 0x05},
    {"exactly 2^128 overflows", "7F000000+7F000000", kZ, 0x7F7FFFFF, 0x05, 0x05},
    {"carry past the largest", "7F7FFFFF+73000000", kNA, 0x7F800000, 0x05, 0x05},
    {"largest stays finite", "7F7FFFFF+72FFFFFF", kNE, 0x7F7FFFFF, 0x01, 0x01},

    // Division by zero, and operations with no useful result.
    {"one over zero", "3F800000/00000000", kNE, 0x7F800000, 0x08, 0x08},
    {"one over minus zero", "3F800000/80000000", kNE, 0xFF800000, 0x08, 0x08},
    {"subnormal over zero", "80000001/00000000", kZ, 0xFF800000, 0x08, 0x08},
    {"infinity over zero is exact", "7F800000/00000000", kNE, 0x7F800000, 0x00, 0x00},
    {"zero over infinity", "00000000/FF800000", kNE, 0x80000000, 0x00, 0x00},
    {"zero over zero", "00000000/00000000", kNE, 0x7FC00000, 0x10, 0x10},
    {"infinity over infinity", "7F800000/FF800000", kNE, 0x7FC00000, 0x10, 0x10},
    {"zero times infinity", "00000000*FF800000", kNE, 0x7FC00000, 0x10, 0x10},
    {"infinity minus infinity", "7F800000-7F800000", kUp, 0x7FC00000, 0x10, 0x10},
    {"infinity plus minus infinity", "FF800000+7F800000", kNE, 0x7FC00000, 0x10, 0x10},
    {"infinity plus infinity", "7F800000+7F800000", kNE, 0x7F800000, 0x00, 0x00},
    {"infinity minus a number", "FF800000-7F7FFFFF", kNE, 0xFF800000, 0x00, 0x00},

    // NaNs: every result is the default NaN; only a signalling operand raises invalid.
    {"signalling NaN plus one", "7F800001+3F800000", kNE, 0x7FC00000, 0x10, 0x10},
    {"one times signalling NaN", "3F800000*FFBFFFFF", kNE, 0x7FC00000, 0x10, 0x10},
    {"signalling NaN over zero", "7FA00000/00000000", kNE, 0x7FC00000, 0x10, 0x10},
    {"quiet NaN plus one", "7FC00000+3F800000", kNE, 0x7FC00000, 0x00, 0x00},
    {"quiet NaN times zero", "FFC00001*00000000", kNE, 0x7FC00000, 0x00, 0x00},
    {"quiet NaN over zero", "7FFFFFFF/00000000", kNE, 0x7FC00000, 0x00, 0x00},
    {"infinity minus quiet NaN", "7F800000-7FC00000", kNE, 0x7FC00000, 0x00, 0x00},

    // Zeros.
    {"cancellation", "3F800000-3F800000", kNE, 0x00000000, 0x00, 0x00},
    {"cancellation down", "3F800000-3F800000", kDown, 0x80000000, 0x00, 0x00},
    {"cancellation to odd", "BF800000+3F800000", kOdd, 0x00000000, 0x00, 0x00},
    {"zeros of opposite signs", "80000000+00000000", kNE, 0x00000000, 0x00, 0x00},
    {"zeros of opposite signs down", "80000000+00000000", kDown, 0x80000000, 0x00, 0x00},
    {"minus zero minus zero", "80000000-00000000", kUp, 0x80000000, 0x00, 0x00},
    {"number plus zero", "80000001+00000000", kNE, 0x80000001, 0x00, 0x00},
    {"negative zero product", "80000000*3F800000", kNE, 0x80000000, 0x00, 0x00},
};
// clang-format on

TEST(ExpectedWithFlags, HandWorkedCases) {
  for (const FlagCase& c : kFlagCases) {
    // Dereferenced without a check, so a new row must hold a line that ParseCaseLine accepts.
    const OperationCase test_case = *ParseCaseLine(c.line);
    // Each row runs under both settings and must give the same pattern in both: the moment
    // tininess is detected can change the underflow flag, but not the rounded value.
    for (const Tininess tininess : {Tininess::kAfterRounding, Tininess::kBeforeRounding}) {
      SCOPED_TRACE(std::string(c.name) + ": " + c.line + " " +
                   std::string(RoundingName(c.rounding)) + " " +
                   std::string(TininessName(tininess)));
      const ExpectedResult result =
          ExpectedWithFlags(test_case, Reading::kIeee, c.rounding, tininess);
      EXPECT_EQ(result.pattern, c.pattern);
      // Compared through FlagNames, so that a mismatch is reported in names and not as bare bytes.
      EXPECT_EQ(FlagNames(result.flags),
                FlagNames(tininess == Tininess::kAfterRounding ? c.flags_after : c.flags_before));
    }
  }
}

TEST(ExpectedWithFlags, WorkbenchReadingRaisesNothing) {
  // The same division raises inexact in the ieee reading (row "one third"). Here the pattern is
  // the same and the flags must be 0.
  const ExpectedResult third =
      ExpectedWithFlags(*ParseCaseLine("3F800000/40400000"), Reading::kWorkbench, kNE);
  EXPECT_EQ(third, (ExpectedResult{0x3EAAAAAB, 0}));
  // The ieee reading gives infinity and 0x08 for this line. Here the zero pattern acts as a
  // nonzero divisor: 7F000000 is 2^127, the quotient of 1 and 2^-127.
  const ExpectedResult over_field_0 =
      ExpectedWithFlags(*ParseCaseLine("3F800000/00000000"), Reading::kWorkbench, kNE);
  EXPECT_EQ(over_field_0, (ExpectedResult{0x7F000000, 0}));
  // 1 - 1 is exactly zero, for which this reading has no pattern, so an empty result is expected
  // and not 00000000.
  EXPECT_EQ(ExpectedWithFlags(*ParseCaseLine("3F800000-3F800000"), Reading::kWorkbench, kNE),
            ExpectedResult{});
}

// Only + - * / have a row of their own; every other operation takes the empty slot.
TEST(ExpectedWithFlags, OtherOperationHasNothing) {
  for (const OperationInfo& info : kOperations) {
    // A symbol of '\0' marks an operation that has only a name; the four with a symbol are
    // skipped.
    if (info.symbol != '\0') continue;
    SCOPED_TRACE(info.name);
    // All three operands are filled with 1, so the empty result cannot be put down to a missing or
    // special operand.
    EXPECT_EQ(ExpectedWithFlags({info.operation, {0x3F800000, 0x3F800000, 0x3F800000}},
                                Reading::kIeee, kNE),
              ExpectedResult{});
  }
}

// A result's pattern is written as one word in the standard library's layout of an
// optional: made that way, each pattern and its absence must read back as made, and copy.
TEST(ExpectedResult, PatternWrittenWholeReadsBack) {
  // 00000000 and the absent pattern are both here because they must stay distinct: a present zero
  // may not read back as nothing. FFFFFFFF sets every bit of the value.
  const std::optional<std::uint32_t> kPatterns[] = {0x00000000, 0x00000001, 0x7FC00000, 0xFFFFFFFF,
                                                    std::nullopt};
  for (const std::optional<std::uint32_t>& pattern : kPatterns) {
    // 0xDEAD only labels the trace of the absent pattern; nothing is compared with it.
    SCOPED_TRACE(pattern ? *pattern : 0xDEADu);
    // The flags are not zero, so a pattern written over them, or flags that were never stored,
    // would show in the check below.
    const ExpectedResult made(pattern, kFlagInvalid);
    EXPECT_EQ(made.pattern, pattern);
    EXPECT_EQ(made.flags, kFlagInvalid);
    // The copy is compared as a whole, so both the pattern and the flags have to survive it.
    const ExpectedResult copied = made;
    EXPECT_EQ(copied, made);
    if (pattern) {
      // The constructor is also called with the bare word and no flags, which only a present
      // pattern can supply.
      EXPECT_EQ(ExpectedResult(*pattern).pattern, pattern);
    }
  }
}

}  // namespace
}  // namespace fpw
