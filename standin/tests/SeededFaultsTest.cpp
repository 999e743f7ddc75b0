/*
 * Checks what seeded faults do to answers and flags, and that fault names map back to their
 * enumerators. For the answers, a table row's case is parsed, its right pattern computed, and both
 * go to FaultyAnswer with a set holding one fault. The same call with an empty set must hand back
 * the right pattern. The tests share no state.
 */
#include <gtest/gtest.h>

#include "core/model/ExceptionFlags.h"
#include "core/model/ExpectedPattern.h"
#include "standin/SeededFaults.h"

namespace fpw {
namespace {

struct FaultRow {
  const char* fault;
  const char* line;
  Reading reading;
  Rounding rounding;
  // Pattern expected with the fault set; where the fault does not apply, this is simply the right
  // answer.
  std::uint32_t answer;
};

TEST(SeededFaults, EachFaultOnlyWhereItApplies) {
  constexpr Reading kW = Reading::kWorkbench;
  constexpr Reading kI = Reading::kIeee;
  constexpr Rounding kEven = Rounding::kNearEven;
  // Worked rows: -2^-126 x 1/2 is the subnormal 80400000, which the flush turns into 80000000. 1 -
  // 1 rounded down is 80000000, and zero-sign-min loses that sign, while -1 + -1 is not zero and
  // stays C0000000.
  constexpr FaultRow kRows[] = {
      // 1.5 x (1 + 2^-23) is a tie between 3FC00001 and 3FC00002; 1.5 x (1 + 3 x 2^-23)
      // one between 3FC00004, even and toward zero, and 3FC00005.
      {"mul-ties-to-zero", "3F800001*3FC00000", kW, kEven, 0x3FC00001},
      {"mul-ties-to-zero", "3F800003*3FC00000", kW, kEven, 0x3FC00004},
      {"mul-ties-to-zero", "3F800000+33800000", kW, Rounding::kNearMaxMag, 0x3F800001},
      // 1 - 1.5 x 2^-25 rounds to 1 - 2^-24; with B dropped it comes out as 1. A gap of 24
      // still works.
      {"add-sticky-lost-beyond-24", "3F800000-33400000", kI, kEven, 0x3F800000},
      {"add-sticky-lost-beyond-24", "B3400000-3F800000", kI, kEven, 0xBF800000},
      {"add-sticky-lost-beyond-24", "3F800000+33C00000", kW, kEven, 0x3F800001},
      {"add-sticky-lost-beyond-24", "3F800000+33400000", kW, Rounding::kMax, 0x3F800000},
      // 1 - 2^-25 rounds up to 1, which without the carry is 1/2.
      {"add-carry-lost", "3F7FFFFF+33000000", kW, kEven, 0x3F000000},
      {"add-carry-lost", "3F7FFFFF+33000000", kW, Rounding::kMinMag, 0x3F7FFFFF},
      {"mul-flush-subnormal", "80800000*3F000000", kI, kEven, 0x80000000},
      {"mul-flush-subnormal", "00800000*3F800000", kI, kEven, 0x00800000},
      {"div-truncate", "3F800000/40400000", kW, kEven, 0x3EAAAAAA},
      {"zero-sign-min", "3F800000-3F800000", kI, Rounding::kMin, 0x00000000},
      {"zero-sign-min", "BF800000+BF800000", kI, Rounding::kMin, 0xC0000000},
  };
  for (const FaultRow& row : kRows) {
    SCOPED_TRACE(std::string(row.fault) + " " + row.line);
    // The line, the fault name and the expected pattern are dereferenced unchecked, so a new row
    // must be valid in all three.
    const OperationCase test_case = *ParseCaseLine(row.line);
    SeededFaults faults;
    // The enumerator's value is the fault's index in the set.
    faults.set(static_cast<std::size_t>(*ParseSeededFault(row.fault)));
    const std::uint32_t right = *ExpectedPattern(test_case, row.reading, row.rounding);
    EXPECT_EQ(FaultyAnswer(test_case, row.reading, row.rounding, right, faults), row.answer);
    EXPECT_EQ(FaultyAnswer(test_case, row.reading, row.rounding, right, {}), right);
  }
}

TEST(SeededFaults, InexactNeverClearsOnlyInexact) {
  SeededFaults faults;
  faults.set(static_cast<std::size_t>(SeededFault::kInexactNever));
  EXPECT_EQ(FaultyFlags(kFlagInexact | kFlagOverflow, faults), kFlagOverflow);
  EXPECT_EQ(FaultyFlags(kFlagInvalid, faults), kFlagInvalid);
  EXPECT_EQ(FaultyFlags(kFlagInexact | kFlagOverflow, {}), kFlagInexact | kFlagOverflow);
}

TEST(SeededFaults, NamesParseBack) {
  // Relies on the enumerators running from 0 without gaps, with kCount after the last.
  for (std::size_t i = 0; i < static_cast<std::size_t>(SeededFault::kCount); ++i) {
    const auto fault = static_cast<SeededFault>(i);
    EXPECT_EQ(ParseSeededFault(SeededFaultName(fault)), fault);
  }
  EXPECT_EQ(ParseSeededFault("div-round"), std::nullopt);
}

}  // namespace
}  // namespace fpw
