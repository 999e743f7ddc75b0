#include "check/report/RunTally.h"

namespace fpw {

void RunTally::Add(const CaseResult& result) {
  const auto index = static_cast<std::size_t>(result.verdict);
  ++done_;
  if (IsFailure(result.verdict)) ++failures_;
  ++total_[index];
  ++by_operator_[result.test_case.op][index];
}

}  // namespace fpw
