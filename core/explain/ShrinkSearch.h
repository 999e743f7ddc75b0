#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/model/CaseResult.h"
#include "core/model/OperationCase.h"

namespace fpw {

// Sends cases to a unit and gives their results in the same order; fewer results than
// cases when the unit can no longer be asked.
using AskUnit = std::function<std::vector<CaseResult>(const std::vector<OperationCase>&)>;
// Whether a result still fails the way the original did.
using FailsTheSameWay = std::function<bool(const CaseResult&)>;

struct ShrinkChain {
  std::vector<CaseResult> steps;  // the original first, each next one simpler
  std::uint64_t sent = 0;         // cases sent to the unit
  bool cut_short = false;         // the unit stopped answering
};

// From a failing result, asks the unit about the simpler cases of the latest step
// (SimplerCases) and keeps the simplest that still fails the same way, until none does or
// `budget` cases have been sent.
ShrinkChain ShrinkFailure(const CaseResult& original, std::uint64_t budget, const AskUnit& ask,
                          const FailsTheSameWay& fails_the_same_way);

}  // namespace fpw
