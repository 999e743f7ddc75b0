#include "check/report/RunTally.h"

namespace fpw {

void RunTally::Add(const CaseResult& result) {
  const auto index = static_cast<std::size_t>(result.verdict);
  const bool failure = IsFailure(result.verdict);
  ++done_;
  failures_ += failure;
  ++total_[index];
  ++by_operator_[result.test_case.op][index];
  ModeCounts& mode = by_rounding_[result.rounding];
  ++mode.done;
  mode.failures += failure;
}

}  // namespace fpw
