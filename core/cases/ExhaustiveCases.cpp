#include "core/cases/ExhaustiveCases.h"

#include <random>
#include <utility>

namespace fpw {
namespace {

constexpr std::uint64_t kOperandCount = std::uint64_t{1} << 32;

}  // namespace

ExhaustiveCases::ExhaustiveCases(std::vector<Operation> operations,
                                 std::optional<std::uint64_t> seed)
    : operations_(std::move(operations)), shuffled_(seed.has_value()) {
  if (!seed) return;
  std::mt19937_64 engine(*seed);
  for (std::uint32_t& key : keys_) key = static_cast<std::uint32_t>(engine() >> 32);
  keys_[1] |= 1;  // the multipliers are odd, so invertible modulo 2^32
  keys_[3] |= 1;
}

std::uint64_t ExhaustiveCases::CaseCount() const { return kOperandCount * operations_.size(); }

std::uint32_t ExhaustiveCases::OperandAt(std::uint32_t index) const {
  if (!shuffled_) return index;
  // Each step is invertible on 32 bits (a key added, an odd multiplier, a xor with the
  // value's own high bits), so every operand comes exactly once.
  std::uint32_t x = index + keys_[0];
  x *= keys_[1];
  x ^= x >> 16;
  x += keys_[2];
  x *= keys_[3];
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 16;
  return x;
}

std::optional<OperationCase> ExhaustiveCases::Next() {
  if (operations_.empty() || operand_index_ == kOperandCount) return std::nullopt;
  const OperationCase test_case{operations_[next_operation_],
                                {OperandAt(static_cast<std::uint32_t>(operand_index_)), 0, 0}};
  if (++next_operation_ == operations_.size()) {
    next_operation_ = 0;
    ++operand_index_;
  }
  return test_case;
}

}  // namespace fpw
