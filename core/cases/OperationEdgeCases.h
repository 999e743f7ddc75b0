#pragma once

#include <cstdint>
#include <optional>

#include "core/cases/EdgeCases.h"
#include "core/cases/EdgeOperand.h"
#include "core/model/OperationCase.h"

namespace fpw {

// An integer operand drawn at random: a table integer, the sum of two, 32 random bits, or
// a random number of random low bits, negated half the time.
std::uint32_t DrawEdgeInteger(EdgeRandom& random);

// The cases of one level for one operation, in a fixed order for one seed, walking tables
// of operands with random edge operands (DrawEdgeOperand, DrawEdgeInteger) between them.
//
// One float operand: each of 200 (level 1: 50 exponents x 4 significands) or 4,400 (level
//   2: 50 x 88) walked operands A closes a run of cases R, R, A (level 1) or R, A (level 2):
//   600 and 8,800 cases.
// One integer operand: level 1 walks the 124 table integers in runs R, R, A (372 cases);
//   level 2 walks the 7,750 sums of two of them (each pair once) in runs R, A (15,500).
// Two operands: the cases of EdgeCases for one operator (46,464 and 7,496,192).
// Three operands: every ordered triple (A, B, C) of 88 (level 1: 22 exponents x 4
//   significands) or 1,936 (level 2: 22 x 88) walked operands closes a run. Level 1 runs
//   nine cases, RRR, ARR, RBR, RRC, RRR, ABR, ARC, RBC, ABC (6,133,248 cases); level 2 runs
//   two, RRR, ABC (14,512,627,712 cases).
class OperationEdgeCases : public OperationCaseSource {
 public:
  OperationEdgeCases(EdgeLevel level, Operation operation, std::uint64_t seed);

  std::optional<OperationCase> Next() override;

  static std::uint64_t CaseCount(EdgeLevel level, Operation operation);

 private:
  std::uint32_t WalkedOperand(std::uint64_t index) const;
  std::uint32_t RandomOperand();
  OperationCase OneOperandCase(bool walked);
  OperationCase ThreeOperandCase(std::uint32_t step);

  EdgeLevel level_;
  Operation operation_;
  int operand_count_;
  bool integer_operand_;
  EdgeRandom random_;
  std::optional<EdgeCases> pairs_;  // the two-operand cases
  std::uint32_t cycle_length_;
  std::uint64_t walk_size_;      // walked operands, or integer sums
  std::uint64_t walked_ = 0;     // index of the walked operand or tuple under way
  std::uint32_t in_cycle_ = 0;   // cases of its run already made
  std::uint32_t sum_first_ = 0;  // level 2 integers: the table indices of the sum
  std::uint32_t sum_second_ = 0;
};

}  // namespace fpw
