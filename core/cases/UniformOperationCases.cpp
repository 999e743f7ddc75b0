/*
 * Cuts raw 64-bit engine outputs into random cases, picking the operation first because its
 * operand count decides whether a further output is drawn for C.
 */
#include "core/cases/UniformOperationCases.h"

#include <utility>

namespace fpw {

UniformOperationCases::UniformOperationCases(std::uint64_t seed, std::vector<Operation> operations)
    : engine_(seed), operations_(std::move(operations)) {}

std::uint64_t UniformOperationCases::Below(std::uint64_t count) {
  // Outputs below 2^64 mod count would make the low indices likelier; draw again.
  const std::uint64_t threshold = (0 - count) % count;
  // A count that is a power of two has threshold 0 and never redraws.
  std::uint64_t bits = engine_();
  while (bits < threshold) bits = engine_();
  return bits % count;
}

std::optional<OperationCase> UniformOperationCases::Next() {
  if (operations_.empty()) return std::nullopt;
  OperationCase test_case;
  test_case.operation =
      operations_.size() == 1 ? operations_[0] : operations_[Below(operations_.size())];
  const std::uint64_t a_and_b = engine_();
  const int operand_count = InfoOf(test_case.operation).operand_count;
  test_case.operands[0] = static_cast<std::uint32_t>(a_and_b >> 32);
  // An output of 0x0000000100000002 gives A = 1 and B = 2; with one operand the low half is
  // dropped.
  if (operand_count >= 2) test_case.operands[1] = static_cast<std::uint32_t>(a_and_b);
  if (operand_count == 3) test_case.operands[2] = static_cast<std::uint32_t>(engine_() >> 32);
  return test_case;
}

}  // namespace fpw
