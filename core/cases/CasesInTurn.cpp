#include "core/cases/CasesInTurn.h"

#include <utility>

namespace fpw {

CasesInTurn::CasesInTurn(std::vector<std::unique_ptr<OperationCaseSource>> sources)
    : sources_(std::move(sources)) {}

std::optional<OperationCase> CasesInTurn::Next() {
  for (std::size_t tried = 0; tried < sources_.size(); ++tried) {
    std::unique_ptr<OperationCaseSource>& source = sources_[next_];
    next_ = (next_ + 1) % sources_.size();
    if (!source) continue;
    if (std::optional<OperationCase> test_case = source->Next()) return test_case;
    source.reset();
  }
  return std::nullopt;
}

}  // namespace fpw
