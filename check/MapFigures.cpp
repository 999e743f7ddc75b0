/*
 * Reduces a run's results to the counts a failure map shows: totals by verdict, the same per
 * operator, failures by operand exponents, and a histogram of ulp distances. The totals and the
 * per-operator figures go through Count, and IsMapFailure alone decides what a failure is, so the
 * tables and the heat map agree.
 */
#include "check/MapFigures.h"

#include <algorithm>
#include <bit>

namespace fpw {
namespace {

constexpr char kOperators[] = {'+', '-', '*', '/'};

// The mask drops the sign, so x and -x share a bin. 3F800000 has field 127, and 127 / 16 gives bin
// 7.
int FieldBin(std::uint32_t pattern) {
  return static_cast<int>(pattern >> 23 & 0xFF) / kFieldsPerBin;
}

// The result indexes by_verdict directly, so kMapVerdicts must list every verdict a result can
// carry; one not found would give an index past the end.
std::size_t VerdictIndex(Verdict verdict) {
  return static_cast<std::size_t>(std::find(kMapVerdicts.begin(), kMapVerdicts.end(), verdict) -
                                  kMapVerdicts.begin());
}

void Count(const CaseResult& result, VerdictCounts& counts) {
  ++counts.cases;
  ++counts.by_verdict[VerdictIndex(result.verdict)];
  counts.failures += IsMapFailure(result.verdict);
}

// The floor of log2 of the distance: 5 has bit width 3, so magnitude 2. Negating as unsigned keeps
// the most negative int64 from overflowing. Zero would give -1, so callers leave it out.
int Magnitude(std::int64_t ulps) {
  const std::uint64_t size =
      ulps < 0 ? 0 - static_cast<std::uint64_t>(ulps) : static_cast<std::uint64_t>(ulps);
  return static_cast<int>(std::bit_width(size)) - 1;
}

}  // namespace

bool IsMapFailure(Verdict verdict) {
  return verdict == Verdict::kFail || verdict == Verdict::kNoAnswer || verdict == Verdict::kGarbled;
}

VerdictCounts CountVerdicts(const std::vector<CaseResult>& results) {
  VerdictCounts counts;
  for (const CaseResult& result : results) Count(result, counts);
  return counts;
}

std::vector<OperatorCounts> CountByOperator(const std::vector<CaseResult>& results) {
  std::vector<OperatorCounts> by_operator;
  for (const char op : kOperators) {
    OperatorCounts counts{op, {}};
    for (const CaseResult& result : results) {
      if (result.test_case.op == op) Count(result, counts.counts);
    }
    if (counts.counts.cases > 0) by_operator.push_back(counts);
  }
  return by_operator;
}

HeatMap BinByExponents(const std::vector<CaseResult>& results, char op) {
  HeatMap map{};
  for (const CaseResult& result : results) {
    if (result.test_case.op != op) continue;
    HeatCell& cell = map[static_cast<std::size_t>(FieldBin(result.test_case.a))]
                        [static_cast<std::size_t>(FieldBin(result.test_case.b))];
    ++cell.cases;
    cell.failures += IsMapFailure(result.verdict);
  }
  return map;
}

std::vector<UlpBin> UlpHistogram(const std::vector<CaseResult>& results) {
  // Stays -1 when no answer has a nonzero distance, which gives an empty histogram.
  int top = -1;
  for (const CaseResult& result : results) {
    if (result.ulps && *result.ulps != 0) top = std::max(top, Magnitude(*result.ulps));
  }
  std::vector<UlpBin> bins;
  if (top < 0) return bins;
  for (int magnitude = top; magnitude >= 0; --magnitude) bins.push_back({true, magnitude, 0});
  for (int magnitude = 0; magnitude <= top; ++magnitude) bins.push_back({false, magnitude, 0});
  for (const CaseResult& result : results) {
    if (!result.ulps || *result.ulps == 0) continue;
    const int magnitude = Magnitude(*result.ulps);
    // The negative bins come first with the largest magnitude leading, then the positive ones
    // rising. With top = 2 there are six bins: -1 goes to 2 - 0 = 2, +1 to 3 + 0 = 3 and +5 to 3 +
    // 2 = 5.
    const std::size_t index = *result.ulps < 0 ? static_cast<std::size_t>(top - magnitude)
                                               : static_cast<std::size_t>(top + 1 + magnitude);
    ++bins[index].count;
  }
  return bins;
}

}  // namespace fpw
