#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/model/CaseResult.h"

namespace fpw {

// Exponent fields fall into 18 bins: field 0 (zeros and subnormals in the ieee reading) and
// field 255 (infinities and NaNs) each on its own, and between them 1-15, 16-31, ...,
// 240-254.
inline constexpr int kFieldBins = 18;
inline constexpr int kFieldsPerBin = 16;

constexpr int FieldBin(std::uint32_t field) {
  if (field == 0) return 0;
  if (field == 255) return kFieldBins - 1;
  return static_cast<int>(field) / kFieldsPerBin + 1;
}
// The first and last field of a bin: 0 0, 1 15, 16 31, ..., 240 254, 255 255.
constexpr int FirstFieldOfBin(int bin) {
  if (bin == 0) return 0;
  if (bin == kFieldBins - 1) return 255;
  return bin == 1 ? 1 : (bin - 1) * kFieldsPerBin;
}
constexpr int LastFieldOfBin(int bin) {
  if (bin == 0) return 0;
  if (bin == kFieldBins - 1) return 255;
  return bin == kFieldBins - 2 ? 254 : bin * kFieldsPerBin - 1;
}

struct HeatCell {
  std::uint64_t cases = 0;
  std::uint64_t failures = 0;
};

// The cases of one operation by the exponent field bins of two of its values (first index,
// second index): A and B for two operands; A*B and C for fma; A alone, second index 0, for
// one binary32 operand.
using HeatMap = std::array<std::array<HeatCell, kFieldBins>, kFieldBins>;

// The exponent field of A*B as the sum of the unbiased exponents of A and B gives it,
// biased again: 255 where A or B has field 255, 0 where either has field 0, and otherwise
// kept within 1 to 254, so that products beyond the range of binary32 fall in the end bins.
//   3F800000 x 40000000 (1 x 2) -> 128      7F000000 x 7F000000 -> 254
std::uint32_t ProductField(std::uint32_t a, std::uint32_t b);

// A bin of ulp distances of answers with the expected sign: those whose magnitude lies in
// [2^k, 2^(k+1) - 1] for k = `magnitude`, toward zero or away from it.
struct UlpBin {
  bool toward_zero = false;
  int magnitude = 0;
  std::uint64_t count = 0;
};

// How many failing cases a tally keeps whole, for the map to list.
inline constexpr std::size_t kListedFailures = 100;

// The figures of a failure map beside the counts by verdict (RunTally), counted case by
// case so that a run of millions of cases keeps only its counts and its first failures.
class MapTally {
 public:
  void Add(const CaseResult& result);

  // The cases of one operation; all empty for an integer operand, which has no exponent.
  const HeatMap& HeatMapOf(Operation operation) const;
  // The bins from the one toward zero of the largest magnitude of any distance down to 1
  // toward zero, then from 1 away from zero up to that magnitude, so that both sides show
  // the same scale; empty when every answer was exact or missing. Answers of the wrong
  // sign are counted apart.
  //   ulps -1, 1, 5 of positive results -> toward [4,7] 0, [2,3] 0, 1 1; away 1 1, [2,3] 0,
  //   [4,7] 1
  std::vector<UlpBin> UlpHistogram() const;
  // Of binary32 results only:
  // Failures that are the expected pattern with the sign flipped, both of them zeros.
  std::uint64_t wrong_signed_zeros() const { return wrong_signed_zeros_; }
  // Other answers of the sign opposite to the expected one.
  std::uint64_t wrong_signs() const { return wrong_signs_; }
  // Failures that are the expected pattern with other exception flags (the flags verdict).
  std::uint64_t wrong_flags() const { return wrong_flags_; }
  // The first kListedFailures failing results, in the order they were added.
  const std::vector<CaseResult>& first_failures() const { return first_failures_; }

 private:
  static constexpr int kMagnitudes = 64;

  std::array<HeatMap, kOperations.size()> heat_maps_{};
  std::array<std::array<std::uint64_t, kMagnitudes>, 2> ulp_bins_{};  // [toward zero][magnitude]
  std::uint64_t wrong_signed_zeros_ = 0;
  std::uint64_t wrong_signs_ = 0;
  std::uint64_t wrong_flags_ = 0;
  std::vector<CaseResult> first_failures_;
};

}  // namespace fpw
