/*
 * Walks greedily from one failing case to ever simpler ones, asking about one batch of candidates
 * per step, within a fixed number of cases sent.
 */
#include "core/explain/ShrinkSearch.h"

#include "core/explain/CaseSimplicity.h"
#include "core/explain/SimplerCases.h"

namespace fpw {

ShrinkChain ShrinkFailure(const CaseResult& original, std::uint64_t budget, const AskUnit& ask,
                          const FailsTheSameWay& fails_the_same_way) {
  ShrinkChain chain;
  chain.steps.push_back(original);
  while (chain.sent < budget) {
    std::vector<OperationCase> candidates = SimplerCases(chain.steps.back().test_case);
    if (candidates.empty()) break;
    // The loop condition keeps sent below budget, so the subtraction cannot wrap; with 5 left, the
    // first 5 candidates stay.
    if (candidates.size() > budget - chain.sent) candidates.resize(budget - chain.sent);
    const std::vector<CaseResult> results = ask(candidates);
    chain.sent += candidates.size();
    const CaseResult* simplest = nullptr;
    for (const CaseResult& result : results) {
      if (fails_the_same_way(result) &&
          (simplest == nullptr || IsSimpler(result.test_case, simplest->test_case))) {
        simplest = &result;
      }
    }
    // A partial answer still counts: its simplest failure becomes a step before the search ends.
    if (results.size() < candidates.size()) chain.cut_short = true;
    if (simplest == nullptr) break;
    chain.steps.push_back(*simplest);
    if (chain.cut_short) break;
  }
  return chain;
}

}  // namespace fpw
