#include <gtest/gtest.h>

#include <vector>

#include "check/report/MapTally.h"

namespace fpw {
namespace {

CaseResult Result(std::uint32_t a, char op, std::uint32_t b, Verdict verdict,
                  std::optional<std::int64_t> ulps = std::nullopt) {
  CaseResult result;
  result.test_case = {a, op, b};
  result.verdict = verdict;
  result.ulps = ulps;
  return result;
}

MapTally Tally(const std::vector<CaseResult>& results) {
  MapTally tally;
  for (const CaseResult& result : results) tally.Add(result);
  return tally;
}

TEST(UlpHistogram, BinsByMagnitudeOnBothSides) {
  const std::vector<CaseResult> results = {
      Result(0, '+', 0, Verdict::kClose, -1), Result(0, '+', 0, Verdict::kClose, 1),
      Result(0, '+', 0, Verdict::kFail, 5), Result(0, '+', 0, Verdict::kPass, 0),
      Result(0, '+', 0, Verdict::kNoAnswer)};
  const std::vector<UlpBin> bins = Tally(results).UlpHistogram();
  ASSERT_EQ(bins.size(), 6u);
  const int magnitudes[] = {2, 1, 0, 0, 1, 2};
  const std::uint64_t counts[] = {0, 0, 1, 1, 0, 1};
  for (std::size_t i = 0; i < bins.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bins[i].negative, i < 3);
    EXPECT_EQ(bins[i].magnitude, magnitudes[i]);
    EXPECT_EQ(bins[i].count, counts[i]);
  }
  EXPECT_TRUE(Tally({Result(0, '+', 0, Verdict::kPass, 0)}).UlpHistogram().empty());
}

// The extreme distances of the pattern order (about 2^32 both ways) still find their bin.
TEST(UlpHistogram, WidestDistances) {
  const std::vector<UlpBin> bins =
      Tally({Result(0, '-', 0, Verdict::kFail, -4278190080), Result(0, '-', 0, Verdict::kFail, 1)})
          .UlpHistogram();
  ASSERT_EQ(bins.size(), 64u);
  EXPECT_EQ(bins.front().count, 1u);
  EXPECT_EQ(bins[32].count, 1u);
}

// Fails, silences and garbled lines count as failures; close answers and unchecked cases
// do not. A bin without cases differs from a clean one by its count of cases.
TEST(MapTally, CountsCasesAndFailuresPerBin) {
  const std::vector<CaseResult> results = {
      Result(0x00000000, '*', 0x7F800000, Verdict::kFail),
      Result(0x00400000, '*', 0xFFFFFFFF, Verdict::kNoAnswer),
      Result(0x07FFFFFF, '*', 0x7F800000, Verdict::kGarbled),
      Result(0x08000000, '*', 0x7F800000, Verdict::kClose),
      Result(0x3F800000, '*', 0x3F800000, Verdict::kUnchecked),
      Result(0x00000000, '+', 0x7F800000, Verdict::kFail),
  };
  const MapTally tally = Tally(results);
  const HeatMap& map = tally.HeatMapOf('*');
  EXPECT_EQ(map[0][15].cases, 3u);
  EXPECT_EQ(map[0][15].failures, 3u);
  EXPECT_EQ(map[1][15].cases, 1u);
  EXPECT_EQ(map[1][15].failures, 0u);
  EXPECT_EQ(map[7][7].cases, 1u);
  EXPECT_EQ(map[7][7].failures, 0u);
  EXPECT_EQ(map[15][0].cases, 0u);

  const std::vector<OperatorCounts> by_operator = tally.ByOperator();
  ASSERT_EQ(by_operator.size(), 2u);
  EXPECT_EQ(by_operator[0].op, '+');
  EXPECT_EQ(by_operator[1].op, '*');
  EXPECT_EQ(by_operator[1].counts.cases, 5u);
  EXPECT_EQ(by_operator[1].counts.failures, 3u);
  EXPECT_EQ(by_operator[1].counts.by_verdict[1], 1u);  // close
  EXPECT_EQ(tally.first_failures().size(), 4u);
}

TEST(MapTally, KeepsOnlyTheFirstFailures) {
  MapTally tally;
  for (std::uint64_t number = 1; number <= 2 * kListedFailures; ++number) {
    CaseResult result = Result(0, '/', 0, Verdict::kFail);
    result.number = number;
    tally.Add(result);
  }
  ASSERT_EQ(tally.first_failures().size(), kListedFailures);
  EXPECT_EQ(tally.first_failures().back().number, kListedFailures);
  EXPECT_EQ(tally.totals().failures, 2 * kListedFailures);
}

}  // namespace
}  // namespace fpw
