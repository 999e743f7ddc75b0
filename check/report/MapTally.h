#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/CaseResult.h"
#include "core/Verdict.h"

namespace fpw {

// The verdicts in the order the map's tables show them.
inline constexpr std::array<Verdict, 6> kMapVerdicts = {Verdict::kPass,    Verdict::kClose,
                                                        Verdict::kFail,    Verdict::kNoAnswer,
                                                        Verdict::kGarbled, Verdict::kUnchecked};

struct VerdictCounts {
  std::uint64_t cases = 0;
  std::array<std::uint64_t, kMapVerdicts.size()> by_verdict{};  // in kMapVerdicts order
  std::uint64_t failures = 0;
};

struct OperatorCounts {
  char op = '+';
  VerdictCounts counts;
};

// Exponent fields 0..255 fall into 16 bins of 16 fields.
inline constexpr int kFieldBins = 16;
inline constexpr int kFieldsPerBin = 256 / kFieldBins;

struct HeatCell {
  std::uint64_t cases = 0;
  std::uint64_t failures = 0;
};

// The cases of one operator by the exponent field bins of A (first index) and B.
using HeatMap = std::array<std::array<HeatCell, kFieldBins>, kFieldBins>;

// A bin of signed ulp distances: those whose magnitude lies in [2^k, 2^(k+1) - 1] for
// k = `magnitude`, on one side.
struct UlpBin {
  bool negative = false;
  int magnitude = 0;
  std::uint64_t count = 0;
};

// How many failing cases a tally keeps whole, for the map to list.
inline constexpr std::size_t kListedFailures = 100;

// The figures of a failure map, counted case by case so that a run of millions of cases
// keeps only its counts and its first failures.
class MapTally {
 public:
  void Add(const CaseResult& result);

  const VerdictCounts& totals() const { return totals_; }
  // The operators that occur, in the order + - * /.
  std::vector<OperatorCounts> ByOperator() const;
  // Only for an operator ByOperator gives.
  const HeatMap& HeatMapOf(char op) const;
  // The bins from the negative one of the largest magnitude of any distance down to -1,
  // then from +1 up to the positive one of that magnitude, so that both sides show the
  // same scale; empty when every answer was exact or missing.
  //   ulps -1, 1, 5 -> -[4,7] 0, -[2,3] 0, -1 1, +1 1, +[2,3] 0, +[4,7] 1
  std::vector<UlpBin> UlpHistogram() const;
  // The first kListedFailures failing results, in the order they were added.
  const std::vector<CaseResult>& first_failures() const { return first_failures_; }

 private:
  static constexpr int kMagnitudes = 64;

  VerdictCounts totals_;
  std::array<VerdictCounts, 4> operator_counts_{};
  std::array<HeatMap, 4> heat_maps_{};
  std::array<std::array<std::uint64_t, kMagnitudes>, 2> ulp_bins_{};  // [negative][magnitude]
  std::vector<CaseResult> first_failures_;
};

}  // namespace fpw
