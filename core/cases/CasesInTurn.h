#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/cases/EdgeCases.h"
#include "core/model/OperationCase.h"

namespace fpw {

// The cases of several sources, one from each in turn, passing over those that are
// exhausted, until all are: a run of level cases for a list of operations of different
// shapes (sqrt,fma,+), each operation with its own generator.
//   sources of 3 sqrt and 1 fma cases -> sqrt, fma, sqrt, sqrt
class CasesInTurn : public OperationCaseSource {
 public:
  explicit CasesInTurn(std::vector<std::unique_ptr<OperationCaseSource>> sources);

  std::optional<OperationCase> Next() override;

 private:
  std::vector<std::unique_ptr<OperationCaseSource>> sources_;  // null once exhausted
  std::size_t next_ = 0;
};

// The cases of one level for each operation of a list, one from each in turn, every
// operation's cases drawn with the one seed: operations of one shape take the same operands,
// one after another.
//   {add, mul}, level 1 -> R1+R2, R1*R2, A+R3, A*R3, ...
CasesInTurn LevelCases(EdgeLevel level, const std::vector<Operation>& operations,
                       std::uint64_t seed);

}  // namespace fpw
