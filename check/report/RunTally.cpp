/*
 * Counts each finished case three times: in the run's total, under its operation and under its
 * rounding mode. The views built from these counts therefore agree on the number of cases.
 */
#include "check/report/RunTally.h"

namespace fpw {
namespace {

void Count(Verdict verdict, VerdictCounts& counts) {
  ++counts.cases;
  // The enum's value is the index, so Verdict's values must follow the order of kVerdictTable.
  ++counts.by_verdict[static_cast<std::size_t>(verdict)];
  counts.failures += IsFailure(verdict);
}

}  // namespace

void RunTally::Add(const CaseResult& result) {
  Count(result.verdict, total_);
  Count(result.verdict, by_operator_[static_cast<std::size_t>(result.test_case.operation)]);
  Count(result.verdict, by_rounding_[static_cast<std::size_t>(result.rounding)]);
}

std::vector<OperatorCounts> RunTally::ByOperator() const {
  std::vector<OperatorCounts> by_operator;
  for (const OperationInfo& info : kOperations) {
    const VerdictCounts& counts = by_operator_[static_cast<std::size_t>(info.operation)];
    if (counts.cases > 0) by_operator.push_back({info.operation, counts});
  }
  return by_operator;
}

}  // namespace fpw
