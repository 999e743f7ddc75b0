#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "core/model/OperationCase.h"

namespace fpw {

// An endless run of cases with every pattern equally likely for each operand, and the
// operation a uniform pick from a list (an operation listed twice is picked twice as
// often). A seed gives the same cases on every machine: each case takes as many outputs of
// std::mt19937_64 as the unbiased pick needs (none for a list of one), then one output for
// A (its high half) and B (its low half), and for three operands a second output whose
// high half is C.
class UniformOperationCases : public OperationCaseSource {
 public:
  // `operations` holds at least one operation.
  UniformOperationCases(std::uint64_t seed, std::vector<Operation> operations);

  std::optional<OperationCase> Next() override;

 private:
  std::uint64_t Below(std::uint64_t count);

  std::mt19937_64 engine_;
  std::vector<Operation> operations_;
};

}  // namespace fpw
