/*
 * Checks ExpectedPattern against the hand-worked rows of kNamedCases, then runs the same rows
 * through a rounder that only cuts, to show that the table can tell the two apart. Both tests
 * parse a row's text into a case and pick the expected pattern by the numeric value of the mode. A
 * last test gives an operator outside the four and expects no pattern.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/ExactResult.h"
#include "core/RoundToPattern.h"
#include "core/TestCase.h"
#include "core/Verdict.h"
#include "core/tests/NamedCases.h"

namespace fpw {
namespace {

using test_support::kNamedCases;
using test_support::NamedCase;

// A mode's enum value, not its place in this list, indexes the five expected patterns, so the
// values have to stay within 0 to 4.
constexpr Rounding kModes[] = {Rounding::kNearEven, Rounding::kNearMaxMag, Rounding::kMinMag,
                               Rounding::kMin, Rounding::kMax};

std::string Describe(const NamedCase& named, Rounding rounding) {
  return std::string(named.name) + ": " + named.line + " " +
         std::string(ReadingName(named.reading)) + " " + std::string(RoundingName(rounding));
}

// Answers no whatever the arguments, so RoundToPattern never steps away from the cut result.
bool KeepsTheCut(Rounding, bool, bool, Remainder) { return false; }

TEST(ExpectedPattern, NamedCases) {
  for (const NamedCase& named : kNamedCases) {
    const std::optional<TestCase> test_case = ParseCaseLine(named.line);
    // ASSERT rather than EXPECT, because the loop below dereferences the optional.
    ASSERT_TRUE(test_case) << named.line;
    for (const Rounding rounding : kModes) {
      SCOPED_TRACE(Describe(named, rounding));
      EXPECT_EQ(ExpectedPattern(*test_case, named.reading, rounding),
                named.expected[static_cast<std::size_t>(rounding)]);
    }
  }
}

// The table must catch a rounder that cuts: it fails in every mode but minMag, and the
// overflows that should reach the infinity stay at the largest finite pattern.
TEST(ExpectedPattern, TruncatingRounderFailsNamedCases) {
  int failures_by_mode[5] = {};
  for (const NamedCase& named : kNamedCases) {
    const TestCase test_case = *ParseCaseLine(named.line);
    const ExactResult exact = ExactOperation(test_case, named.reading);
    for (const Rounding rounding : kModes) {
      const std::size_t mode = static_cast<std::size_t>(rounding);
      if (RoundToPattern(exact, named.reading, rounding, KeepsTheCut) != named.expected[mode]) {
        ++failures_by_mode[mode];
      }
    }
  }
  EXPECT_GT(failures_by_mode[static_cast<std::size_t>(Rounding::kNearEven)], 5);
  EXPECT_GT(failures_by_mode[static_cast<std::size_t>(Rounding::kNearMaxMag)], 5);
  EXPECT_EQ(failures_by_mode[static_cast<std::size_t>(Rounding::kMinMag)], 0);
  // The bound is lower for min, which leaves the cut only on negative inexact results: -1/3 is cut
  // to BEAAAAAA but expected as BEAAAAAB.
  EXPECT_GT(failures_by_mode[static_cast<std::size_t>(Rounding::kMin)], 3);
  EXPECT_GT(failures_by_mode[static_cast<std::size_t>(Rounding::kMax)], 5);
}

TEST(ExpectedPattern, OtherOperatorHasNoPattern) {
  for (const Reading reading : {Reading::kWorkbench, Reading::kIeee}) {
    EXPECT_EQ(ExpectedPattern({0x3F800000, '%', 0x3F800000}, reading, Rounding::kNearEven),
              std::nullopt);
  }
}

}  // namespace
}  // namespace fpw
