#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "core/CaseResult.h"
#include "core/Verdict.h"

namespace fpw {

// Counts of the finished cases of a run, by verdict and by operator.
class RunTally {
 public:
  static constexpr std::size_t kVerdicts = 6;
  using Counts = std::array<std::uint64_t, kVerdicts>;  // indexed by Verdict

  void Add(const CaseResult& result);

  std::uint64_t done() const { return done_; }
  // Cases that make the exit status 1: fail, no-answer and garbled.
  std::uint64_t failures() const { return failures_; }
  const Counts& total() const { return total_; }
  const std::map<char, Counts>& by_operator() const { return by_operator_; }


 private:
  std::uint64_t done_ = 0;
  std::uint64_t failures_ = 0;
  Counts total_{};
  std::map<char, Counts> by_operator_;
};

}  // namespace fpw
