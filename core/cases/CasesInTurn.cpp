/*
 * Moves a cursor round a list of owned generators, taking one case a call and freeing each
 * generator when it runs dry. LevelCases decides what the list holds: a single generator when all
 * the operations share a shape, otherwise one per operation.
 */
#include "core/cases/CasesInTurn.h"

#include <algorithm>
#include <utility>

namespace fpw {

CasesInTurn::CasesInTurn(std::vector<std::unique_ptr<OperationCaseSource>> sources)
    : sources_(std::move(sources)) {}

std::optional<OperationCase> CasesInTurn::Next() {
  // One full round without a case means that all are exhausted. With no sources the body is not
  // entered, so the modulo never sees zero.
  for (std::size_t tried = 0; tried < sources_.size(); ++tried) {
    std::unique_ptr<OperationCaseSource>& source = sources_[next_];
    next_ = (next_ + 1) % sources_.size();
    if (!source) continue;
    if (std::optional<OperationCase> test_case = source->Next()) return test_case;
    // The slot stays as null, which keeps the other sources' places in the rotation.
    source.reset();
  }
  return std::nullopt;
}

CasesInTurn LevelCases(EdgeLevel level, const std::vector<Operation>& operations,
                       std::uint64_t seed) {
  std::vector<std::unique_ptr<OperationCaseSource>> sources;
  // Operations of one shape draw the same operands: one source gives them to each in turn.
  const bool one_shape = std::all_of(
      operations.begin(), operations.end(),
      [&](Operation operation) { return EdgeCases::SameShape(operation, operations.front()); });
  // all_of is true of an empty list, hence the second test; an empty list then gives no sources
  // and no cases.
  if (one_shape && !operations.empty()) {
    sources.push_back(std::make_unique<EdgeCases>(level, operations, seed));
    return CasesInTurn(std::move(sources));
  }
  for (const Operation operation : operations) {
    sources.push_back(std::make_unique<EdgeCases>(level, operation, seed));
  }
  return CasesInTurn(std::move(sources));
}

}  // namespace fpw
