#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/CaseResult.h"
#include "core/model/Rounding.h"
#include "core/model/VerdictTable.h"

namespace fpw {

// Cases counted by verdict.
struct VerdictCounts {
  std::uint64_t cases = 0;
  std::array<std::uint64_t, kVerdictTable.size()> by_verdict{};  // in kVerdictTable order
  std::uint64_t failures = 0;  // IsFailure: fail, flags, unstable, no-answer, garbled
};

struct OperatorCounts {
  Operation op = Operation::kAdd;
  VerdictCounts counts;
};

// Counts of the finished cases of a run, by verdict, by operation and by rounding mode: the one
// count of each case, which the summary, the JUnit report and the failure map all read.
class RunTally {
 public:
  void Add(const CaseResult& result);

  std::uint64_t done() const { return total_.cases; }
  // Cases that make the exit status 1: those whose verdict IsFailure.
  std::uint64_t failures() const { return total_.failures; }
  const VerdictCounts& total() const { return total_; }
  // The operations that occur, in the order of kOperations (+ - * / first).
  std::vector<OperatorCounts> ByOperator() const;
  const VerdictCounts& InRounding(Rounding rounding) const {
    return by_rounding_[static_cast<std::size_t>(rounding)];
  }

 private:
  VerdictCounts total_;
  std::array<VerdictCounts, kOperations.size()> by_operator_{};
  std::array<VerdictCounts, kRoundings.size()> by_rounding_{};
};

// The summary's table of verdicts by operator, a line a verdict, indented by two:
//     verdict            +         *     total
//     pass             165       125       290
std::string VerdictTable(const RunTally& tally);

}  // namespace fpw
