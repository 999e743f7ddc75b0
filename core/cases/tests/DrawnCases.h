#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/model/OperationCase.h"

namespace fpw {

// The first `count` cases of a source, fewer where it ends before.
inline std::vector<OperationCase> Take(OperationCaseSource& source, std::size_t count) {
  std::vector<OperationCase> cases;
  while (cases.size() < count) {
    const std::optional<OperationCase> next = source.Next();
    if (!next) break;
    cases.push_back(*next);
  }
  return cases;
}

// How many cases a source gives before it ends.
inline std::uint64_t CountAll(OperationCaseSource& source) {
  std::uint64_t count = 0;
  while (source.Next()) ++count;
  return count;
}

}  // namespace fpw
