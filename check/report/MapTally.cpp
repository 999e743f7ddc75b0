/*
 * Turns results, one at a time, into the figures of a failure map, keeping whole only the first
 * failures. Add does all the counting: it puts a case into its operation's heat map by exponent
 * bins, then sorts a binary32 answer into a wrong zero sign, another wrong sign or an ulp bin. The
 * readers only look at these counts, so they can be called between two calls of Add.
 */
#include "check/report/MapTally.h"

#include <algorithm>
#include <bit>

#include "core/model/PatternFields.h"
#include "core/model/VerdictTable.h"

namespace fpw {
namespace {

std::size_t BinOf(std::uint32_t pattern) {
  return static_cast<std::size_t>(FieldBin(ExponentField(pattern)));
}

}  // namespace

std::uint32_t ProductField(std::uint32_t a, std::uint32_t b) {
  const std::int64_t a_field = ExponentField(a);
  const std::int64_t b_field = ExponentField(b);
  // The test for 255 comes first, so infinity times zero gives 255, not 0.
  if (a_field == 255 || b_field == 255) return 255;
  if (a_field == 0 || b_field == 0) return 0;
  return static_cast<std::uint32_t>(
      std::clamp<std::int64_t>(a_field + b_field - std::int64_t{kBias}, 1, 254));
}

void MapTally::Add(const CaseResult& result) {
  const Operation operation = result.test_case.operation;
  const OperationInfo& info = InfoOf(operation);
  const auto& [a, b, c] = result.test_case.operands;
  if (info.operands == ValueKind::kBinary32) {
    std::size_t first = BinOf(a);
    std::size_t second = 0;
    if (operation == Operation::kFma) {
      first = static_cast<std::size_t>(FieldBin(ProductField(a, b)));
      second = BinOf(c);
    } else if (info.operand_count == 2) {
      second = BinOf(b);
    }
    HeatCell& cell = heat_maps_[static_cast<std::size_t>(operation)][first][second];
    ++cell.cases;
    cell.failures += IsFailure(result.verdict);
  }
  wrong_flags_ += result.verdict == Verdict::kFlags;
  if (IsFailure(result.verdict) && first_failures_.size() < kListedFailures) {
    first_failures_.push_back(result);
  }
  if (info.result != ValueKind::kBinary32) return;
  const bool expected_negative = result.expected && IsNegative(*result.expected);
  if (result.got && result.expected && IsNegative(*result.got) != expected_negative) {
    // Got 80000000 for an expected 00000000 is a wrong signed zero; got BF800000 for 3F800000 is a
    // wrong sign. Neither reaches the ulp bins.
    if ((*result.got ^ *result.expected) == kSignBit && ExponentField(*result.got) == 0 &&
        Fraction(*result.got) == 0) {
      wrong_signed_zeros_ += IsFailure(result.verdict);
    } else {
      wrong_signs_ += IsFailure(result.verdict);
    }
  } else if (result.ulps && *result.ulps != 0) {
    const std::int64_t ulps = *result.ulps;
    // Negated as unsigned, since the lowest int64 value has no positive counterpart. A distance of
    // 5 has bit width 3 and so goes into bin 2, [4,7].
    const std::uint64_t size =
        ulps < 0 ? 0 - static_cast<std::uint64_t>(ulps) : static_cast<std::uint64_t>(ulps);
    // Along the values a smaller negative pattern is the larger magnitude.
    ++ulp_bins_[(ulps < 0) != expected_negative][std::bit_width(size) - 1];
  }
}

const HeatMap& MapTally::HeatMapOf(Operation operation) const {
  return heat_maps_[static_cast<std::size_t>(operation)];
}

std::vector<UlpBin> MapTally::UlpHistogram() const {
  // Stays -1 when no distance was counted, so that neither loop below adds a bin; a top of 2 gives
  // six bins.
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
