/*
 * Feeds hand-made results to a MapTally and checks where each one lands: in the ulp histogram, in
 * a heat map cell of its operation, in a separate count for wrong signs or flags, or in the list
 * of first failures. The tally takes results one at a time through Add and is queried afterwards.
 * The helpers Result and Tally keep each test down to its operands, verdicts and distances. The
 * last tests pin the functions that turn patterns and exponent fields into bins.
 */
#include <gtest/gtest.h>

#include <vector>

#include "check/report/MapTally.h"

namespace fpw {
namespace {

// Leaving out ulps means no distance at all, which is not the same as a distance of 0. The
// expected and got patterns stay unset unless a test fills them in.
CaseResult Result(std::uint32_t a, char op, std::uint32_t b, Verdict verdict,
                  std::optional<std::int64_t> ulps = std::nullopt) {
  CaseResult result;
  result.test_case = OperationCase{*OperationOfSymbol(op), {a, b, 0}};
  result.verdict = verdict;
  result.ulps = ulps;
  return result;
}

MapTally Tally(const std::vector<CaseResult>& results) {
  MapTally tally;
  for (const CaseResult& result : results) tally.Add(result);
  return tally;
}

// Magnitude is the power of two at or below the distance: 1 goes to bin 0, 2 to bin 1, and 5 to
// bin 2, which covers 4 to 7. The bins run from the largest magnitude toward zero, through 0 on
// each side, to the largest away from zero. A largest magnitude of 2 therefore gives 2 x 3 = 6
// bins, empty ones included.
TEST(UlpHistogram, BinsByMagnitudeOnBothSides) {
  // Of a negative result a larger pattern is a smaller magnitude: +2 is toward zero.
  CaseResult negative = Result(0, '+', 0, Verdict::kFail, 2);
  negative.expected = 0xBF800002;
  negative.got = 0xBF800000;
  const std::vector<CaseResult> results = {
      Result(0, '+', 0, Verdict::kClose, -1), Result(0, '+', 0, Verdict::kClose, 1),
      Result(0, '+', 0, Verdict::kFail, 5),   Result(0, '+', 0, Verdict::kPass, 0),
      Result(0, '+', 0, Verdict::kNoAnswer),  negative};
  const std::vector<UlpBin> bins = Tally(results).UlpHistogram();
  ASSERT_EQ(bins.size(), 6u);
  const int magnitudes[] = {2, 1, 0, 0, 1, 2};
  const std::uint64_t counts[] = {0, 1, 1, 1, 0, 1};
  for (std::size_t i = 0; i < bins.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bins[i].toward_zero, i < 3);
    EXPECT_EQ(bins[i].magnitude, magnitudes[i]);
    EXPECT_EQ(bins[i].count, counts[i]);
  }
  // A distance of 0 has no bin, so a run of exact answers gives no bins rather than a row of
  // zeros.
  EXPECT_TRUE(Tally({Result(0, '+', 0, Verdict::kPass, 0)}).UlpHistogram().empty());
}

TEST(UlpHistogram, WrongSignsApart) {
  const auto wrong = [](std::uint32_t expected, std::uint32_t got, std::int64_t ulps) {
    CaseResult result = Result(0x3F800000, '-', 0x3F800000, Verdict::kFail, ulps);
    result.expected = expected;
    result.got = got;
    return result;
  };
  // The first two swap the signs of a zero at distance 0. The third has the sign wrong on a
  // nonzero value and is kept out of the histogram despite its distance of -2. Only the last is an
  // ordinary error toward zero.
  const MapTally tally =
      Tally({wrong(0x80000000, 0x00000000, 0), wrong(0x00000000, 0x80000000, 0),
             wrong(0x00000001, 0x80000001, -2), wrong(0x3F800001, 0x3F800000, -1)});
  EXPECT_EQ(tally.wrong_signed_zeros(), 2u);
  EXPECT_EQ(tally.wrong_signs(), 1u);
  // The one distance of -1 has magnitude 0, and both sides get that bin, hence two.
  ASSERT_EQ(tally.UlpHistogram().size(), 2u);
  EXPECT_TRUE(tally.UlpHistogram()[0].toward_zero);
  EXPECT_EQ(tally.UlpHistogram()[0].count, 1u);
}

// A right pattern with the wrong flags is a failure the histogram cannot place.
TEST(MapTally, WrongFlagsApart) {
  // 0x33800000 is 2^-24, half an ulp of 1.0, so the sum is a tie that rounds to even and gives 1.0
  // again. The pattern is right and only the flags are at fault.
  CaseResult flags = Result(0x3F800000, '+', 0x33800000, Verdict::kFlags, 0);
  flags.expected = flags.got = 0x3F800000;
  const MapTally tally = Tally({flags, Result(0, '+', 0, Verdict::kPass, 0)});
  EXPECT_EQ(tally.wrong_flags(), 1u);
  EXPECT_EQ(tally.wrong_signed_zeros() + tally.wrong_signs(), 0u);
  EXPECT_TRUE(tally.UlpHistogram().empty());
  EXPECT_EQ(tally.first_failures().size(), 1u);
}

// The extreme distances of the pattern order (about 2^32 both ways) still find their bin.
TEST(UlpHistogram, WidestDistances) {
  // 4278190080 is 0xFF000000, twice 0x7F800000: the way from one infinity to the other. It lies
  // between 2^31 and 2^32, so its magnitude is 31 and each side has 32 bins. The front bin holds
  // it, and bin 32, the first away from zero, holds the distance of 1.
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
  // The first index is the bin of A and the second that of B. The sign does not count, so
  // 0xFFFFFFFF falls in bin 17 like 0x7F800000. 0x07FFFFFF has field 15 and 0x08000000 field 16,
  // which is the border between bins 1 and 2.
  const HeatMap& map = tally.HeatMapOf(Operation::kMultiply);
  // Field 0 and field 255 have bins of their own; fields 1 to 15 share one.
  EXPECT_EQ(map[0][17].cases, 2u);
  EXPECT_EQ(map[0][17].failures, 2u);
  EXPECT_EQ(map[1][17].cases, 1u);
  EXPECT_EQ(map[1][17].failures, 1u);
  EXPECT_EQ(map[2][17].cases, 1u);
  EXPECT_EQ(map[2][17].failures, 0u);
  EXPECT_EQ(map[8][8].cases, 1u);
  EXPECT_EQ(map[8][8].failures, 0u);
  // The same bins with A and B exchanged stay empty, which catches swapped indices.
  EXPECT_EQ(map[17][0].cases, 0u);

  // Three multiplications and the addition: the list spans operations, while a heat map belongs to
  // one.
  EXPECT_EQ(tally.first_failures().size(), 4u);
}

// One binary32 operand is placed by A alone, fma by A*B against C, an integer operand
// nowhere; results other than binary32 have no ulps to bin.
TEST(MapTally, PlacesEachOperationByItsOwnValues) {
  const auto named = [](const char* line, Verdict verdict) {
    CaseResult result;
    result.test_case = *ParseOperationLine(line);
    result.verdict = verdict;
    return result;
  };
  // A comparison yields 1 or 0 and not a binary32 pattern, so this must not be taken for a wrong
  // sign or an ulp error.
  CaseResult wrong_comparison = named("lt 3F800000 40000000", Verdict::kFail);
  wrong_comparison.expected = 1;
  wrong_comparison.got = 0;
  const MapTally tally = Tally({
      named("sqrt 00000001", Verdict::kFail),
      named("sqrt 7F800000", Verdict::kPass),
      // 2^10 x 2^20 is 2^30, field 157; C 1.0 has field 127.
      named("fma 44800000 49800000 3F800000", Verdict::kFail),
      named("fma 7F7FFFFF 7F7FFFFF 00000000", Verdict::kPass),
      named("i2f 00000001", Verdict::kFail),
      wrong_comparison,
  });
  const HeatMap& sqrt = tally.HeatMapOf(Operation::kSqrt);
  EXPECT_EQ(sqrt[0][0].failures, 1u);
  EXPECT_EQ(sqrt[17][0].cases, 1u);
  const HeatMap& fma = tally.HeatMapOf(Operation::kFma);
  EXPECT_EQ(fma[FieldBin(157)][FieldBin(127)].failures, 1u);
  // The fields 254 + 254 - 127 give 381, which is held at 254, the largest finite field. The zero
  // C goes to bin 0.
  EXPECT_EQ(fma[FieldBin(254)][0].cases, 1u);
  std::uint64_t integer_cases = 0;
  for (const auto& row : tally.HeatMapOf(Operation::kI2f)) {
    for (const HeatCell& cell : row) integer_cases += cell.cases;
  }
  EXPECT_EQ(integer_cases, 0u);
  // The conversion and the comparison have no place on a map or in the histogram, yet they are
  // listed with the sqrt and fma failures.
  EXPECT_EQ(tally.first_failures().size(), 4u);
  EXPECT_EQ(tally.wrong_signs(), 0u);
  EXPECT_TRUE(tally.UlpHistogram().empty());
}

// The sum is the two fields less the bias: 127 + 128 - 127 = 128. For finite nonzero normal
// operands it is kept within 1 to 254, so 1 + 1 - 127 becomes 1. An operand with field 0 gives 0,
// unless the other has field 255, which wins.
TEST(ProductField, SumOfTheExponentsWithinTheRange) {
  EXPECT_EQ(ProductField(0x3F800000, 0x40000000), 128u);
  EXPECT_EQ(ProductField(0x7F000000, 0x7F000000), 254u);
  EXPECT_EQ(ProductField(0x00800000, 0x00800000), 1u);
  EXPECT_EQ(ProductField(0x00000001, 0x7F000000), 0u);
  EXPECT_EQ(ProductField(0x7F800000, 0x00000000), 255u);
}

TEST(MapTally, FieldBinsKeepTheEdgeFieldsApart) {
  EXPECT_EQ(FieldBin(0), 0);
  EXPECT_EQ(FieldBin(1), 1);
  EXPECT_EQ(FieldBin(15), 1);
  EXPECT_EQ(FieldBin(16), 2);
  EXPECT_EQ(FieldBin(254), 16);
  EXPECT_EQ(FieldBin(255), 17);
  // Going from a bin to its first and last field and back must return the same bin, so the labels
  // of a map agree with the placing of its cases.
  for (int bin = 0; bin < kFieldBins; ++bin) {
    EXPECT_EQ(FieldBin(static_cast<std::uint32_t>(FirstFieldOfBin(bin))), bin);
    EXPECT_EQ(FieldBin(static_cast<std::uint32_t>(LastFieldOfBin(bin))), bin);
  }
}

TEST(MapTally, KeepsOnlyTheFirstFailures) {
  MapTally tally;
  // Twice the limit is fed in, numbered from 1, so the number of the last entry kept shows that
  // later failures neither replace nor extend the list.
  for (std::uint64_t number = 1; number <= 2 * kListedFailures; ++number) {
    CaseResult result = Result(0, '/', 0, Verdict::kFail);
    result.number = number;
    tally.Add(result);
  }
  ASSERT_EQ(tally.first_failures().size(), kListedFailures);
  EXPECT_EQ(tally.first_failures().back().number, kListedFailures);
}

}  // namespace
}  // namespace fpw
