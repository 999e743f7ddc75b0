#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/cases/EdgeOperand.h"
#include "core/model/TestCase.h"

namespace fpw {

// How thoroughly the edge-weighted cases walk their tables.
enum class EdgeLevel {
  kOne,  // 88 walked operands (22 exponents x 4 significands); 46,464 cases per operator
  kTwo,  // 1,936 walked operands (22 exponents x 88 significands); 7,496,192 per operator
};

// The cases of one level for each operator of a set, in a fixed order for one seed.
//
// Step 1: every ordered pair (A, B) of walked operands is taken once, A in the outer loop.
// Step 2: around each pair stand random edge operands (DrawEdgeOperand). Level 1 gives six
//         cases per pair: (R, R), (A, R), (R, R), (R, B), (R, R), (A, B); level 2 gives
//         two: (R, R), (A, B).
// Step 3: each of these operand pairs is a case for every operator of the set in turn.
//
// With ops "+*", the first cases are R1+R2, R1*R2, A+R3, A*R3, ...
class EdgeCases : public CaseSource {
 public:
  // `ops` holds one or more of '+', '-', '*', '/'.
  EdgeCases(EdgeLevel level, std::string ops, std::uint64_t seed);

  std::optional<TestCase> Next() override;

  static std::uint64_t CasesPerOperator(EdgeLevel level);

 private:
  struct Operands {
    std::uint32_t a;
    std::uint32_t b;
  };

  std::uint32_t WalkedOperand(std::uint32_t index) const;
  Operands NextOperands();

  EdgeLevel level_;
  std::string ops_;
  EdgeRandom random_;
  std::uint32_t walk_size_;
  std::uint32_t cycle_length_;
  std::uint64_t pair_ = 0;      // index of the walked pair of the cycle under way
  std::uint32_t in_cycle_ = 0;  // operand pairs of that cycle already made
  Operands operands_{};
  std::size_t next_op_ = 0;
};

}  // namespace fpw
