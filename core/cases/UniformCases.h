#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "core/model/OperationCase.h"

namespace fpw {

// When a uniform case's operation is picked from its list.
enum class OperationPick {
  kBeforeOperands,  // first, and not at all from a list of one (a list of operations)
  kAfterOperands,   // after A and B, from a list of one too (an operator set's cases)
};

// An endless run of cases with every pattern equally likely for each operand, and the
// operation a uniform pick from a list (an operation listed twice is picked twice as
// often). A seed gives the same cases on every machine: each case takes one output of
// std::mt19937_64 for A (its high half) and B (its low half), as many outputs as the
// unbiased pick needs, before or after that one as `pick` says, and for three operands a
// last output whose high half is C.
//   seed 1, {add, mul}, after operands: 2245BD5F+BB686F68, 7382D1E7+7AE6459A, ...
class UniformCases : public OperationCaseSource {
 public:
  // Nothing comes of an empty list.
  UniformCases(std::uint64_t seed, std::vector<Operation> operations,
               OperationPick pick = OperationPick::kBeforeOperands);

  std::optional<OperationCase> Next() override;

 private:
  // A uniform index below `count` (at least 1), from the engine's bits alone.
  std::uint64_t Below(std::uint64_t count);
  Operation Pick();

  std::mt19937_64 engine_;
  std::vector<Operation> operations_;
  OperationPick pick_;
};

}  // namespace fpw
