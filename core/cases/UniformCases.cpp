/*
 * Cuts raw 64-bit engine outputs into an endless stream of random cases. Next spends the outputs
 * in a fixed order, with the pick before or after the one holding A and B, and C last; moving a
 * draw changes the cases a seed gives.
 */
#include "core/cases/UniformCases.h"

#include <utility>

namespace fpw {

UniformCases::UniformCases(std::uint64_t seed, std::vector<Operation> operations,
                           OperationPick pick)
    : engine_(seed), operations_(std::move(operations)), pick_(pick) {}

std::uint64_t UniformCases::Below(std::uint64_t count) {
  // Outputs below 2^64 mod count would make the low indices likelier; draw again.
  const std::uint64_t threshold = (0 - count) % count;
  // For count 3 the threshold is 1: only output 0 is redrawn, and the other 2^64 - 1 split evenly.
  std::uint64_t bits = engine_();
  while (bits < threshold) bits = engine_();
  return bits % count;
}

Operation UniformCases::Pick() {
  if (pick_ == OperationPick::kBeforeOperands && operations_.size() == 1) return operations_[0];
  return operations_[Below(operations_.size())];
}

std::optional<OperationCase> UniformCases::Next() {
  // Must come before the pick, where Below would divide by zero for an empty list.
  if (operations_.empty()) return std::nullopt;
  OperationCase test_case;
  if (pick_ == OperationPick::kBeforeOperands) test_case.operation = Pick();
  const std::uint64_t a_and_b = engine_();
  if (pick_ == OperationPick::kAfterOperands) test_case.operation = Pick();
  const int operand_count = InfoOf(test_case.operation).operand_count;
  test_case.operands[0] = static_cast<std::uint32_t>(a_and_b >> 32);
  if (operand_count >= 2) test_case.operands[1] = static_cast<std::uint32_t>(a_and_b);
  if (operand_count == 3) test_case.operands[2] = static_cast<std::uint32_t>(engine_() >> 32);
  return test_case;
}

}  // namespace fpw
