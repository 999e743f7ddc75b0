#include "core/explain/SimplerCases.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <functional>

#include "core/explain/CaseSimplicity.h"
#include "core/model/PatternFields.h"

namespace fpw {
namespace {

using Operands = std::array<std::uint32_t, 3>;

Operands With(const Operands& operands, std::size_t i, std::uint32_t operand) {
  Operands moved = operands;
  moved[i] = operand;
  return moved;
}

std::uint32_t WithField(std::uint32_t pattern, int field) {
  return (pattern & ~(kFieldMask << kFractionBits)) | static_cast<std::uint32_t>(field)
                                                          << kFractionBits;
}

int Field(std::uint32_t pattern) { return static_cast<int>(ExponentField(pattern)); }

bool FieldInRange(int field) { return field >= 0 && field <= static_cast<int>(kFieldMask); }

// The bits with their set ones from the lowest cleared, `count` of them.
std::uint32_t ClearLowBits(std::uint32_t bits, int count) {
  for (int i = 0; i < count && bits != 0; ++i) bits &= bits - 1;
  return bits;
}

// Fraction moves of one binary32 operand.
void FractionMoves(std::uint32_t pattern, std::vector<std::uint32_t>& out) {
  const std::uint32_t fraction = Fraction(pattern);
  const int set = std::popcount(fraction);
  if (set == 0) return;
  const std::uint32_t rest = pattern & ~kFractionMask;
  out.push_back(rest | ClearLowBits(fraction, 1));
  if (set > 2) out.push_back(rest | ClearLowBits(fraction, set / 2));
  if (set > 1) out.push_back(rest);
}

// Moves of one integer operand: fewer set bits of its magnitude, or no sign.
void IntegerMoves(std::uint32_t operand, ValueKind kind, std::vector<std::uint32_t>& out) {
  const std::uint32_t magnitude = IntegerMagnitude(operand, kind);
  const bool negative = IsNegativeInteger(operand, kind);
  const auto with_magnitude = [negative](std::uint32_t bits) {
    return negative ? 0u - bits : bits;
  };
  const int set = std::popcount(magnitude);
  if (set > 0) out.push_back(with_magnitude(ClearLowBits(magnitude, 1)));
  if (set > 2) out.push_back(with_magnitude(ClearLowBits(magnitude, set / 2)));
  // The most negative integer is its own negation, never simpler, and so left out.
  if (negative) out.push_back(magnitude);
}

// The steps toward the bias of a field: one, and halfway.
std::vector<int> StepsTowardBias(int field) {
  const int distance = std::abs(field - kBias);
  if (distance == 0) return {};
  const int direction = field > kBias ? -1 : 1;
  std::vector<int> steps = {direction};
  if (distance > 1) steps.push_back(direction * (distance / 2));
  if (distance > 2) steps.push_back(direction * distance);
  return steps;
}

// The moves of binary32 operands, in four steps, each step A's moves before B's before C's.
void Binary32Moves(const Operands& operands, std::size_t count,
                   const std::function<void(const Operands&)>& add) {
  // Step 1: fewer fraction bits.
  for (std::size_t i = 0; i < count; ++i) {
    std::vector<std::uint32_t> moves;
    FractionMoves(operands[i], moves);
    for (const std::uint32_t moved : moves) add(With(operands, i, moved));
  }
  // Step 2: one exponent nearer the bias.
  for (std::size_t i = 0; i < count; ++i) {
    const int field = Field(operands[i]);
    for (const int step : StepsTowardBias(field)) {
      add(With(operands, i, WithField(operands[i], field + step)));
    }
  }
  // Step 3: the exponents of two operands by the steps of the one farther from the bias,
  // where the other stays in range.
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t j = i + 1; j < count; ++j) {
      const int i_field = Field(operands[i]);
      const int j_field = Field(operands[j]);
      const bool i_farther = std::abs(i_field - kBias) >= std::abs(j_field - kBias);
      for (const int step : StepsTowardBias(i_farther ? i_field : j_field)) {
        if (!FieldInRange(i_field + step) || !FieldInRange(j_field + step)) continue;
        Operands moved = operands;
        moved[i] = WithField(operands[i], i_field + step);
        moved[j] = WithField(operands[j], j_field + step);
        add(moved);
      }
    }
  }
  // Step 4: the signs of every set of operands dropped, A's alone first.
  for (unsigned dropped = 1; dropped < (1u << count); ++dropped) {
    Operands moved = operands;
    for (std::size_t i = 0; i < count; ++i) {
      if ((dropped >> i) & 1u) moved[i] &= kMagnitudeMask;
    }
    add(moved);
  }
}

}  // namespace

std::vector<OperationCase> SimplerCases(const OperationCase& test_case) {
  std::vector<OperationCase> cases;
  const auto add = [&](const Operands& operands) {
    const OperationCase candidate{test_case.operation, operands};
    if (IsSimpler(candidate, test_case) &&
        std::find(cases.begin(), cases.end(), candidate) == cases.end()) {
      cases.push_back(candidate);
    }
  };
  const OperationInfo& info = InfoOf(test_case.operation);
  if (info.operands == ValueKind::kBinary32) {
    Binary32Moves(test_case.operands, static_cast<std::size_t>(info.operand_count), add);
    return cases;
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(info.operand_count); ++i) {
    std::vector<std::uint32_t> moves;
    IntegerMoves(test_case.operands[i], info.operands, moves);
    for (const std::uint32_t moved : moves) add(With(test_case.operands, i, moved));
  }
  return cases;
}

}  // namespace fpw
