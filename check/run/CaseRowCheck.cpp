/*
 * Tests that a row's number is new, finds its case among the waiting ones or by walking the
 * generator on, and compares the two.
 */
#include "check/run/CaseRowCheck.h"

#include "core/model/OperationCase.h"

namespace fpw {

std::optional<std::string> CaseRowCheck::Check(const CaseResult& row) {
  const std::uint64_t number = row.number;
  if (!seen_.Insert(number)) return "a second row of case " + std::to_string(number);
  if (!cases_) return std::nullopt;
  std::optional<OperationCase> expected;
  if (const auto waiting = waiting_.find(number); waiting != waiting_.end()) {
    expected = waiting->second;
    waiting_.erase(waiting);
  }
  // With rows 3 then 1, row 3 walks past 1 and 2, which wait, and row 1 is then met from
  // `waiting_`.
  while (!expected && walked_to_ < number) {
    const std::optional<NumberedCase> next = cases_->Next();
    if (!next) break;
    walked_to_ = next->number;
    if (next->number == number) {
      expected = next->test_case;
    } else if (!seen_.Contains(next->number)) {
      waiting_.emplace(next->number, next->test_case);
    }
  }
  // The walk ended, or had passed this number without giving it.
  if (!expected) return "case " + std::to_string(number) + " is not a case of this run";
  if (*expected == row.test_case) return std::nullopt;
  return "case " + std::to_string(number) + " is not this run's: the row has " +
         FormatOperationLine(row.test_case) + ", the run's case " + std::to_string(number) +
         " is " + FormatOperationLine(*expected);
}

}  // namespace fpw
