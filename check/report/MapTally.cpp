#include "check/report/MapTally.h"

#include <bit>

#include "core/PatternFields.h"
#include "core/Verdict.h"

namespace fpw {
namespace {

std::size_t BinOf(std::uint32_t pattern) {
  return static_cast<std::size_t>(FieldBin(ExponentField(pattern)));
}

}  // namespace

void MapTally::Add(const CaseResult& result) {
  const std::size_t op = OperatorIndex(result.test_case.op);
  if (op != kCaseOperators.npos) {
    HeatCell& cell = heat_maps_[op][BinOf(result.test_case.a)][BinOf(result.test_case.b)];
    ++cell.cases;
    cell.failures += IsFailure(result.verdict);
  }
  wrong_flags_ += result.verdict == Verdict::kFlags;
  const bool expected_negative = result.expected && IsNegative(*result.expected);
  if (result.got && result.expected && IsNegative(*result.got) != expected_negative) {
    if ((*result.got ^ *result.expected) == kSignBit && ExponentField(*result.got) == 0 &&
        Fraction(*result.got) == 0) {
      wrong_signed_zeros_ += IsFailure(result.verdict);
    } else {
      wrong_signs_ += IsFailure(result.verdict);
    }
  } else if (result.ulps && *result.ulps != 0) {
    const std::int64_t ulps = *result.ulps;
    const std::uint64_t size =
        ulps < 0 ? 0 - static_cast<std::uint64_t>(ulps) : static_cast<std::uint64_t>(ulps);
    // Along the values a smaller negative pattern is the larger magnitude.
    ++ulp_bins_[(ulps < 0) != expected_negative][std::bit_width(size) - 1];
  }
  if (IsFailure(result.verdict) && first_failures_.size() < kListedFailures) {
    first_failures_.push_back(result);
  }
}

const HeatMap& MapTally::HeatMapOf(char op) const { return heat_maps_[OperatorIndex(op)]; }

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
