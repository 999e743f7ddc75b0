#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/model/OperationCase.h"

namespace fpw {

// Every one of the 2^32 operands of one-operand operations, each operand a case for every
// operation of the list in turn: in increasing order, or with a seed in an order of its
// own, a bijection of the 32-bit numbers chosen by the seed. It holds no list: the next
// case comes from a counter.
//   {sqrt}, no seed: sqrt 00000000, sqrt 00000001, ..., sqrt FFFFFFFF
class ExhaustiveCases : public OperationCaseSource {
 public:
  // `operations` holds one-operand operations only.
  ExhaustiveCases(std::vector<Operation> operations, std::optional<std::uint64_t> seed);

  std::optional<OperationCase> Next() override;

  // 2^32 for each operation of the list.
  std::uint64_t CaseCount() const;

 private:
  std::uint32_t OperandAt(std::uint32_t index) const;

  std::vector<Operation> operations_;
  bool shuffled_;
  std::array<std::uint32_t, 4> keys_{};
  std::uint64_t operand_index_ = 0;
  std::size_t next_operation_ = 0;
};

}  // namespace fpw
