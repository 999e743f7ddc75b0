#include "core/cases/EdgeCases.h"

#include <utility>

#include "core/cases/EdgeTables.h"

namespace fpw {
namespace {

constexpr std::uint32_t kLevelOneCycle = 6;
constexpr std::uint32_t kLevelTwoCycle = 2;

std::uint32_t WalkSignificandCount(EdgeLevel level) {
  return static_cast<std::uint32_t>(level == EdgeLevel::kOne ? kWalkSignificands.size()
                                                             : kSignificands.size());
}

std::uint32_t WalkSize(EdgeLevel level) {
  return static_cast<std::uint32_t>(kWalkExponents.size()) * WalkSignificandCount(level);
}

}  // namespace

EdgeCases::EdgeCases(EdgeLevel level, std::string ops, std::uint64_t seed)
    : level_(level),
      ops_(std::move(ops)),
      random_(seed),
      walk_size_(WalkSize(level)),
      cycle_length_(level == EdgeLevel::kOne ? kLevelOneCycle : kLevelTwoCycle) {}

std::uint64_t EdgeCases::CasesPerOperator(EdgeLevel level) {
  const std::uint64_t walk = WalkSize(level);
  return walk * walk * (level == EdgeLevel::kOne ? kLevelOneCycle : kLevelTwoCycle);
}

std::uint32_t EdgeCases::WalkedOperand(std::uint32_t index) const {
  const std::uint32_t significands = WalkSignificandCount(level_);
  const std::uint32_t significand = index % significands;
  return kWalkExponents[index / significands] |
         (level_ == EdgeLevel::kOne ? kWalkSignificands[significand] : kSignificands[significand]);
}

EdgeCases::Operands EdgeCases::NextOperands() {
  const std::uint32_t a = WalkedOperand(static_cast<std::uint32_t>(pair_ / walk_size_));
  const std::uint32_t b = WalkedOperand(static_cast<std::uint32_t>(pair_ % walk_size_));
  const std::uint32_t step = in_cycle_++;
  if (in_cycle_ == cycle_length_) {
    in_cycle_ = 0;
    ++pair_;
  }
  if (step + 1 == cycle_length_) return {a, b};
  if (level_ == EdgeLevel::kOne && step == 1) return {a, DrawEdgeOperand(random_)};
  if (level_ == EdgeLevel::kOne && step == 3) return {DrawEdgeOperand(random_), b};
  const std::uint32_t random_a = DrawEdgeOperand(random_);
  return {random_a, DrawEdgeOperand(random_)};
}

std::optional<TestCase> EdgeCases::Next() {
  if (ops_.empty()) return std::nullopt;
  if (next_op_ == 0) {
    if (pair_ == std::uint64_t{walk_size_} * walk_size_) return std::nullopt;
    operands_ = NextOperands();
  }
  const TestCase test_case{operands_.a, ops_[next_op_], operands_.b};
  next_op_ = (next_op_ + 1) % ops_.size();
  return test_case;
}

}  // namespace fpw
