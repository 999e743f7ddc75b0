/*
 * Adds six results to a RunTally in mixed order and checks the totals, the order of the operators
 * and the counts per verdict. ByOperator is asked once all of them are in.
 */
#include <gtest/gtest.h>

#include "check/report/RunTally.h"

namespace fpw {
namespace {

CaseResult Result(char op, Verdict verdict) {
  CaseResult result;
  // The operands are the same throughout, since only the operator and the verdict matter to these
  // counts.
  result.test_case = OperationCase{*OperationOfSymbol(op), {0x3F800000, 0x40000000, 0}};
  result.verdict = verdict;
  return result;
}

// The operators come in the order + - * / whatever order the cases came in, and each
// verdict counts where the verdict table puts it.
TEST(RunTally, CountsByOperatorInOneOrder) {
  RunTally tally;
  for (const CaseResult& result :
       {Result('/', Verdict::kPass), Result('*', Verdict::kFail), Result('*', Verdict::kClose),
        Result('+', Verdict::kNoAnswer), Result('*', Verdict::kGarbled),
        Result('/', Verdict::kUnchecked)}) {
    tally.Add(result);
  }
  EXPECT_EQ(tally.done(), 6u);
  // The fail, the silence and the garbled line; close and unchecked are no failures.
  EXPECT_EQ(tally.failures(), 3u);
  const std::vector<OperatorCounts> by_operator = tally.ByOperator();
  // Subtraction had no cases and so gets no entry, which puts division third.
  ASSERT_EQ(by_operator.size(), 3u);
  EXPECT_EQ(by_operator[0].op, Operation::kAdd);
  EXPECT_EQ(by_operator[1].op, Operation::kMultiply);
  EXPECT_EQ(by_operator[2].op, Operation::kDivide);
  const VerdictCounts& multiply = by_operator[1].counts;
  EXPECT_EQ(multiply.cases, 3u);
  EXPECT_EQ(multiply.failures, 2u);
  // Entry i of by_verdict belongs to row i of kVerdictTable. Taking the verdict from the table
  // keeps the test independent of the order of its rows.
  for (std::size_t i = 0; i < kVerdictTable.size(); ++i) {
    SCOPED_TRACE(kVerdictTable[i].name);
    const Verdict verdict = kVerdictTable[i].verdict;
    const bool counted =
        verdict == Verdict::kFail || verdict == Verdict::kClose || verdict == Verdict::kGarbled;
    EXPECT_EQ(multiply.by_verdict[i], counted ? 1u : 0u);
  }
}

}  // namespace
}  // namespace fpw
