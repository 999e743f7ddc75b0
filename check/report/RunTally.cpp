#include "check/report/RunTally.h"

namespace fpw {
namespace {

void Count(Verdict verdict, VerdictCounts& counts) {
  ++counts.cases;
  ++counts.by_verdict[static_cast<std::size_t>(verdict)];
  counts.failures += IsFailure(verdict);
}

}  // namespace

void RunTally::Add(const CaseResult& result) {
  Count(result.verdict, total_);
  const std::size_t op = OperatorIndex(result.test_case.op);
  if (op != kCaseOperators.npos) Count(result.verdict, by_operator_[op]);
  Count(result.verdict, by_rounding_[static_cast<std::size_t>(result.rounding)]);
}

std::vector<OperatorCounts> RunTally::ByOperator() const {
  std::vector<OperatorCounts> by_operator;
  for (std::size_t op = 0; op < kCaseOperators.size(); ++op) {
    if (by_operator_[op].cases > 0) by_operator.push_back({kCaseOperators[op], by_operator_[op]});
  }
  return by_operator;
}

}  // namespace fpw
