#include "check/report/MapTally.h"

#include <algorithm>
#include <bit>
#include <string_view>

namespace fpw {
namespace {

constexpr std::string_view kOperators = "+-*/";

std::size_t FieldBin(std::uint32_t pattern) { return (pattern >> 23 & 0xFF) / kFieldsPerBin; }

void Count(const CaseResult& result, VerdictCounts& counts) {
  const auto verdict = std::find(kMapVerdicts.begin(), kMapVerdicts.end(), result.verdict);
  ++counts.cases;
  ++counts.by_verdict[static_cast<std::size_t>(verdict - kMapVerdicts.begin())];
  counts.failures += IsFailure(result.verdict);
}

}  // namespace

void MapTally::Add(const CaseResult& result) {
  Count(result, totals_);
  const std::size_t op = kOperators.find(result.test_case.op);
  if (op != std::string_view::npos) {
    Count(result, operator_counts_[op]);
    HeatCell& cell = heat_maps_[op][FieldBin(result.test_case.a)][FieldBin(result.test_case.b)];
    ++cell.cases;
    cell.failures += IsFailure(result.verdict);
  }
  if (result.ulps && *result.ulps != 0) {
    const std::int64_t ulps = *result.ulps;
    const std::uint64_t size =
        ulps < 0 ? 0 - static_cast<std::uint64_t>(ulps) : static_cast<std::uint64_t>(ulps);
    ++ulp_bins_[ulps < 0][std::bit_width(size) - 1];
  }
  if (IsFailure(result.verdict) && first_failures_.size() < kListedFailures) {
    first_failures_.push_back(result);
  }
}

std::vector<OperatorCounts> MapTally::ByOperator() const {
  std::vector<OperatorCounts> by_operator;
  for (std::size_t op = 0; op < kOperators.size(); ++op) {
    if (operator_counts_[op].cases > 0)
      by_operator.push_back({kOperators[op], operator_counts_[op]});
  }
  return by_operator;
}

const HeatMap& MapTally::HeatMapOf(char op) const { return heat_maps_[kOperators.find(op)]; }

std::vector<UlpBin> MapTally::UlpHistogram() const {
  int top = -1;
  for (int magnitude = 0; magnitude < kMagnitudes; ++magnitude) {
    if (ulp_bins_[0][magnitude] + ulp_bins_[1][magnitude] > 0) top = magnitude;
  }
  std::vector<UlpBin> bins;
  for (int magnitude = top; magnitude >= 0; --magnitude) {
    bins.push_back({true, magnitude, ulp_bins_[1][static_cast<std::size_t>(magnitude)]});
  }
  for (int magnitude = 0; magnitude <= top; ++magnitude) {
    bins.push_back({false, magnitude, ulp_bins_[0][static_cast<std::size_t>(magnitude)]});
  }
  return bins;
}

}  // namespace fpw
