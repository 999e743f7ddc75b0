/*
 * Checks ExpectedPattern against a shared table of named cases, whose expected patterns are
 * indexed by the enum value of the rounding. The first test parses each line and runs it in the
 * modes of kModes. The second calls no arithmetic: it counts in the table itself how well the rows
 * tell the modes apart. The last covers an operation that has no pattern in either reading.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/model/ExpectedPattern.h"
#include "core/model/OperationCase.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"
#include "core/tests/NamedCases.h"

namespace fpw {
namespace {

using test_support::kNamedCases;
using test_support::NamedCase;

constexpr Rounding kModes[] = {Rounding::kNearEven, Rounding::kNearMaxMag, Rounding::kMinMag,
                               Rounding::kMin, Rounding::kMax};

std::string Describe(const NamedCase& named, Rounding rounding) {
  return std::string(named.name) + ": " + named.line + " " +
         std::string(ReadingName(named.reading)) + " " + std::string(RoundingName(rounding));
}

TEST(ExpectedPattern, NamedCases) {
  for (const NamedCase& named : kNamedCases) {
    const std::optional<OperationCase> test_case = ParseCaseLine(named.line);
    // Ends the test at a line that does not parse, since the loop below dereferences the optional.
    ASSERT_TRUE(test_case) << named.line;
    for (const Rounding rounding : kModes) {
      SCOPED_TRACE(Describe(named, rounding));
      EXPECT_EQ(ExpectedPattern(*test_case, named.reading, rounding),
                named.expected[static_cast<std::size_t>(rounding)]);
    }
  }
}

// The table must catch a rounder that cuts, which gives minMag's pattern in every mode:
// it differs from minMag in many cases of each other mode, overflows to the infinity
// included.
TEST(ExpectedPattern, NamedCasesCatchACuttingRounder) {
  // One counter for each enum value up to kMax, which is 4. The counter of kMinMag stays 0, as its
  // pattern is compared with itself.
  int differences_by_mode[5] = {};
  for (const NamedCase& named : kNamedCases) {
    const std::optional<std::uint32_t> cut =
        named.expected[static_cast<std::size_t>(Rounding::kMinMag)];
    for (const Rounding rounding : kModes) {
      const std::size_t mode = static_cast<std::size_t>(rounding);
      if (named.expected[mode] != cut) ++differences_by_mode[mode];
    }
  }
  EXPECT_GT(differences_by_mode[static_cast<std::size_t>(Rounding::kNearEven)], 5);
  EXPECT_GT(differences_by_mode[static_cast<std::size_t>(Rounding::kNearMaxMag)], 5);
  EXPECT_GT(differences_by_mode[static_cast<std::size_t>(Rounding::kMin)], 3);
  EXPECT_GT(differences_by_mode[static_cast<std::size_t>(Rounding::kMax)], 5);
}

TEST(ExpectedPattern, OtherOperationHasNoPattern) {
  for (const Reading reading : {Reading::kWorkbench, Reading::kIeee}) {
    // Both operands are 1, an ordinary number, so the missing pattern can only come from the
    // operation.
    EXPECT_EQ(ExpectedPattern({Operation::kRem, {0x3F800000, 0x3F800000, 0}}, reading,
                              Rounding::kNearEven),
              std::nullopt);
  }
}

}  // namespace
}  // namespace fpw
