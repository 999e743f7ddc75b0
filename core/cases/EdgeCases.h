#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/cases/EdgeOperand.h"
#include "core/model/OperationCase.h"

namespace fpw {

// How thoroughly the edge-weighted cases walk their tables.
enum class EdgeLevel {
  kOne,  // 88 walked operands (22 exponents x 4 significands); 46,464 cases per operator
  kTwo,  // 1,936 walked operands (22 exponents x 88 significands); 7,496,192 per operator
};

// An integer operand drawn at random: a table integer, the sum of two, 32 random bits, or
// a random number of random low bits, negated half the time.
std::uint32_t DrawEdgeInteger(EdgeRandom& random);

// The cases of one level for one operation (or several of one shape, below), in a fixed
// order for one seed, walking tables of operands with random edge operands
// (DrawEdgeOperand, DrawEdgeInteger) between them.
//
// One float operand: each of 200 (level 1: 50 exponents x 4 significands) or 4,400 (level
//   2: 50 x 88) walked operands A closes a run of cases R, R, A (level 1) or R, A (level 2):
//   600 and 8,800 cases.
// One integer operand: level 1 walks the 124 table integers in runs R, R, A (372 cases);
//   level 2 walks the 7,750 sums of two of them (each pair once) in runs R, A (15,500).
// Two operands: every ordered pair (A, B) of 88 (level 1) or 1,936 (level 2) walked
//   operands, A in the outer loop, closes a run. Level 1 runs six cases, RR, AR, RR, RB, RR,
//   AB (46,464 cases); level 2 runs two, RR, AB (7,496,192 cases).
// Three operands: every ordered triple (A, B, C) of the same walked operands closes a run.
//   Level 1 runs nine cases, RRR, ARR, RBR, RRC, RRR, ABR, ARC, RBC, ABC (6,133,248 cases);
//   level 2 runs two, RRR, ABC (14,512,627,712 cases).
// Random operands are drawn in the order A, B, C. Operations of one shape (their operand
// count and kind) take each case's operands in turn, as sources of each of them with the
// one seed taken in turn would (CasesInTurn): with + and *, the first cases are R1+R2,
// R1*R2, A+R3, A*R3, ...
class EdgeCases : public OperationCaseSource {
 public:
  EdgeCases(EdgeLevel level, Operation operation, std::uint64_t seed)
      : EdgeCases(level, std::vector<Operation>{operation}, seed) {}
  // `operations` are of one shape (SameShape); nothing comes of an empty list.
  EdgeCases(EdgeLevel level, std::vector<Operation> operations, std::uint64_t seed);

  std::optional<OperationCase> Next() override;

  static std::uint64_t CaseCount(EdgeLevel level, Operation operation);

  // Whether the two take operands of one kind and count, and so the same edge cases.
  static bool SameShape(Operation first, Operation second);

 private:
  using Operands = std::array<std::uint32_t, 3>;

  std::uint32_t WalkedOperand(std::uint64_t index) const;
  std::uint32_t RandomOperand();
  Operands OneOperand(bool walked);
  Operands Tuple(std::uint32_t step);

  EdgeLevel level_;
  std::vector<Operation> operations_;
  std::size_t next_operation_ = 0;
  Operands operands_{};  // of the case under way, for each operation in turn
  int operand_count_;
  bool integer_operand_;
  EdgeRandom random_;
  std::uint32_t cycle_length_;
  std::uint64_t walk_size_;      // walked operands, integer sums, pairs or triples
  std::uint64_t walked_ = 0;     // index of the walked operand or tuple under way
  std::uint32_t in_cycle_ = 0;   // cases of its run already made
  std::uint32_t sum_first_ = 0;  // level 2 integers: the table indices of the sum
  std::uint32_t sum_second_ = 0;
};

}  // namespace fpw
