#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/model/Judge.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"
#include "core/model/VerdictTable.h"

namespace fpw {
namespace {

constexpr Reading kW = Reading::kWorkbench;
constexpr Reading kI = Reading::kIeee;

TEST(VerdictNames, ParseGivesBackEveryName) {
  for (const Reading reading : {kW, kI}) {
    EXPECT_EQ(ParseReading(ReadingName(reading)), reading);
  }
  for (const Rounding rounding : kRoundings) {
    EXPECT_EQ(ParseRounding(RoundingName(rounding)), rounding);
  }
  EXPECT_EQ(ReadingName(kW), "workbench");
  EXPECT_EQ(RoundingName(Rounding::kNearEven), "near_even");
  EXPECT_EQ(RoundingName(Rounding::kNearMaxMag), "near_maxMag");
  EXPECT_EQ(RoundingName(Rounding::kOdd), "odd");
  EXPECT_EQ(VerdictName(Verdict::kNoAnswer), "no-answer");
  EXPECT_EQ(VerdictName(Verdict::kUnchecked), "unchecked");
}

TEST(VerdictNames, UnknownNamesGiveNothing) {
  for (const std::string_view name : {"", "IEEE", "ieee ", "near_maxmag", "nearest", "Max"}) {
    EXPECT_EQ(ParseReading(name), std::nullopt) << name;
    EXPECT_EQ(ParseRounding(name), std::nullopt) << name;
  }
}

struct DistanceCase {
  std::uint32_t expected;
  std::uint32_t got;
  Reading reading;
  std::optional<std::int64_t> distance;
};

TEST(UlpDistance, CountsAlongTheOrderedPatterns) {
  constexpr DistanceCase kCases[] = {
      {0x3F800000, 0x3F800001, kW, 1},
      {0x3F800001, 0x3F800000, kI, -1},
      {0x3F7FFFFF, 0x3F800000, kI, 1},   // across a binade
      {0xBF800000, 0xBF800001, kI, -1},  // a larger negative magnitude is smaller
      // ieee: both zeros at one place, the infinity one beyond the largest finite.
      {0x00000000, 0x80000000, kI, 0},
      {0x80000001, 0x00000001, kI, 2},
      {0x7F7FFFFF, 0x7F800000, kI, 1},
      {0xFF800000, 0x7F800000, kI, 2 * std::int64_t{0x7F800000}},
      {0x7FC00000, 0x3F800000, kI, std::nullopt},
      {0x3F800000, 0xFFC00001, kI, std::nullopt},
      // workbench: no zero, so -2^-127 and +2^-127 are neighbours; field 255 is numbers.
      {0x80000000, 0x00000000, kW, 1},
      {0x00000000, 0x80000001, kW, -2},
      {0x7F800000, 0x7FC00000, kW, 0x400000},
      {0x7FFFFFFF, 0xFFFFFFFF, kW, -((std::int64_t{1} << 32) - 1)},
  };
  for (const DistanceCase& c : kCases) {
    EXPECT_EQ(UlpDistance(c.expected, c.got, c.reading), c.distance)
        << std::hex << c.expected << " " << c.got << " " << ReadingName(c.reading);
  }
}

struct JudgeCase {
  std::uint32_t expected;
  std::uint32_t got;
  Reading reading;
  std::uint32_t ulps;
  Verdict verdict;
};

TEST(Judge, PassCloseFail) {
  constexpr JudgeCase kCases[] = {
      {0x3F800000, 0x3F800000, kW, 0, Verdict::kPass},
      {0x3F800000, 0x3F800001, kW, 0, Verdict::kFail},
      {0x3F800000, 0x3F800001, kW, 1, Verdict::kClose},
      {0x3F800003, 0x3F800000, kI, 3, Verdict::kClose},  // below counts as much as above
      {0x3F800000, 0x3F800003, kI, 2, Verdict::kFail},
      // Any NaN answers a NaN in the ieee reading, and only there.
      {0x7FC00000, 0xFFC00001, kI, 0, Verdict::kPass},
      {0x7FC00000, 0x7F800001, kI, 0, Verdict::kPass},
      {0x7FC00000, 0x7FC00001, kW, 0, Verdict::kFail},
      {0x7FC00000, 0x7FC00001, kW, 1, Verdict::kClose},
      // A NaN is no number's neighbour, however many units are allowed.
      {0x7FC00000, 0x7F800000, kI, 1000, Verdict::kFail},
      {0x7F7FFFFF, 0x7FC00000, kI, 1000, Verdict::kFail},
      // The other zero is a different pattern at no distance, and a wrong sign.
      {0x00000000, 0x80000000, kI, 0, Verdict::kFail},
      {0x00000000, 0x80000000, kI, 1, Verdict::kFail},  // a wrong sign is never close
      {0x00000000, 0x80000000, kW, 1, Verdict::kClose},
      {0x00000000, 0x80000000, kW, 0, Verdict::kFail},
      {0x7FFFFFFF, 0xFFFFFFFF, kW, 0xFFFFFFFF, Verdict::kClose},
      {0x7FFFFFFF, 0xFFFFFFFF, kW, 0xFFFFFFFE, Verdict::kFail},
  };
  for (const JudgeCase& c : kCases) {
    EXPECT_EQ(Judge(c.expected, c.got, c.reading, c.ulps), c.verdict)
        << std::hex << c.expected << " " << c.got << " " << ReadingName(c.reading) << " "
        << std::dec << c.ulps;
  }
}

}  // namespace
}  // namespace fpw
