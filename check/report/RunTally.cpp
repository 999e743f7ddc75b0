/*
 * Counts each finished case in three places, the total, its operation and its rounding mode, and
 * lays the counts out as a text table. One helper does all the counting, so the operations' counts
 * add up to the total.
 */
#include "check/report/RunTally.h"

#include <cinttypes>
#include <cstdio>

namespace fpw {
namespace {

// The verdict's value is the index, so the enumerators must keep the order of kVerdictTable, from
// which VerdictTable takes the name of row `verdict`.
void Count(Verdict verdict, VerdictCounts& counts) {
  ++counts.cases;
  ++counts.by_verdict[static_cast<std::size_t>(verdict)];
  // The bool adds 1 for a failing verdict and 0 otherwise.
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

std::string VerdictTable(const RunTally& tally) {
  std::string text;
  char line[160];
  std::snprintf(line, sizeof line, "  %-10s", "verdict");
  text += line;
  const std::vector<OperatorCounts> operators = tally.ByOperator();
  for (const OperatorCounts& op : operators) {
    std::snprintf(line, sizeof line, " %9s", std::string(OperationLabel(op.op)).c_str());
    text += line;
  }
  // Ten characters, as wide as " %9s", so that the heading ends above the last digits of its
  // column.
  text += "     total\n";
  for (std::size_t verdict = 0; verdict < kVerdictTable.size(); ++verdict) {
    std::snprintf(line, sizeof line, "  %-10s", std::string(kVerdictTable[verdict].name).c_str());
    text += line;
    for (const OperatorCounts& op : operators) {
      std::snprintf(line, sizeof line, " %9" PRIu64, op.counts.by_verdict[verdict]);
      text += line;
    }
    std::snprintf(line, sizeof line, " %9" PRIu64 "\n", tally.total().by_verdict[verdict]);
    text += line;
  }
  return text;
}

}  // namespace fpw
