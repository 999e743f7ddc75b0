#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/CaseResult.h"
#include "core/Verdict.h"

namespace fpw {

// The figures of a failure map, counted from a run's results.

// A failure on the map: fail, no-answer and garbled. Close answers are accepted and
// unchecked cases have nothing to fail against.
bool IsMapFailure(Verdict verdict);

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

VerdictCounts CountVerdicts(const std::vector<CaseResult>& results);

// The operators that occur, in the order + - * /.
std::vector<OperatorCounts> CountByOperator(const std::vector<CaseResult>& results);

// Exponent fields 0..255 fall into 16 bins of 16 fields.
inline constexpr int kFieldBins = 16;
inline constexpr int kFieldsPerBin = 256 / kFieldBins;

struct HeatCell {
  std::uint64_t cases = 0;
  std::uint64_t failures = 0;
};

// The cases of one operator by the exponent field bins of A (first index) and B.
using HeatMap = std::array<std::array<HeatCell, kFieldBins>, kFieldBins>;
HeatMap BinByExponents(const std::vector<CaseResult>& results, char op);

// Signed ulp distances of the answers that were not exact, binned by magnitude: bin k
// holds the distances whose magnitude lies in [2^k, 2^(k+1) - 1]. The bins run from the
// negative bin of the largest k of any distance down to -1 and from +1 up to the positive
// bin of that k, so that both sides show the same scale; no bins without such answers.
//   ulps -1, 1, 5 -> -[4,7] 0, -[2,3] 0, -1 1, +1 1, +[2,3] 0, +[4,7] 1
struct UlpBin {
  bool negative = false;
  int magnitude = 0;
  std::uint64_t count = 0;
};
std::vector<UlpBin> UlpHistogram(const std::vector<CaseResult>& results);

}  // namespace fpw
