// Seeded faults and the cases uniform patterns and level 1 each need to find them: the
// first three hide where uniform patterns almost never go, the last one is common enough
// for both. Each faulty unit is the host's IEEE single-precision arithmetic with one fault
// put in; a fault is found at the first case whose answer differs from the sound unit's.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "core/cases/EdgeCases.h"
#include "core/cases/UniformCases.h"
#include "core/model/PatternFields.h"

namespace fpw {
namespace {

float Value(std::uint32_t pattern) { return std::bit_cast<float>(pattern); }
std::uint32_t Pattern(float value) { return std::bit_cast<std::uint32_t>(value); }

std::uint32_t SoundAnswer(const OperationCase& c) {
  const float a = Value(c.operands[0]);
  const float b = Value(c.operands[1]);
  switch (c.operation) {
    case Operation::kAdd:
      return Pattern(a + b);
    case Operation::kSubtract:
      return Pattern(a - b);
    case Operation::kMultiply:
      return Pattern(a * b);
    default:
      return Pattern(a / b);
  }
}

// A multiplier that rounds an exact tie toward zero instead of to even.
std::uint32_t TiesTruncatedProduct(const OperationCase& c) {
  const double exact =
      double{Value(c.operands[0])} * double{Value(c.operands[1])};  // 48 bits: exact
  const float rounded = static_cast<float>(exact);
  if (!std::isfinite(rounded) || double{rounded} == exact) return Pattern(rounded);
  const float other =
      std::nextafter(rounded, static_cast<float>(exact > rounded ? INFINITY : -INFINITY));
  if ((double{rounded} + double{other}) / 2 != exact) return Pattern(rounded);
  return Pattern(std::fabs(rounded) < std::fabs(other) ? rounded : other);
}

// An adder whose aligner keeps guard and round bits but no sticky bit once the smaller
// operand is shifted by more than 24 places.
std::uint32_t StickyDroppedSum(const OperationCase& c) {
  std::uint32_t a = c.operands[0];
  std::uint32_t b = c.operands[1];
  const bool normal = ExponentField(a) != 0 && ExponentField(a) != 255 && ExponentField(b) != 0 &&
                      ExponentField(b) != 255;
  std::uint32_t& smaller = ExponentField(a) < ExponentField(b) ? a : b;
  const std::uint32_t shift = ExponentField(a) > ExponentField(b)
                                  ? ExponentField(a) - ExponentField(b)
                                  : ExponentField(b) - ExponentField(a);
  if (normal && shift == 25) smaller &= ~kFractionMask;  // only the round bit is left
  if (normal && shift > 25) smaller &= 0x80000000;       // nothing is left
  return Pattern(Value(a) + Value(b));
}

// An adder whose rounding carries out of the significand without raising the exponent: a
// sum that rounds up to a power of two comes out at half its value.
std::uint32_t CarryLostSum(const OperationCase& c) {
  const float sum = Value(c.operands[0]) + Value(c.operands[1]);
  const double wide = double{Value(c.operands[0])} + double{Value(c.operands[1])};
  const bool rounded_up = std::fabs(wide) < std::fabs(double{sum});
  if (std::isfinite(sum) && sum != 0 && (Pattern(sum) & kFractionMask) == 0 && rounded_up) {
    return Pattern(sum) - (1u << 23);
  }
  return Pattern(sum);
}

// A multiplier that takes operands with the smallest exponent field for zero and flushes
// results there to zero. Uniform patterns find this one too: one operand in 128 has that
// field.
std::uint32_t FlushedProduct(const OperationCase& c) {
  const auto flushed = [](std::uint32_t pattern) {
    return ExponentField(pattern) == 0 ? pattern & 0x80000000 : pattern;
  };
  return flushed(Pattern(Value(flushed(c.operands[0])) * Value(flushed(c.operands[1]))));
}

struct Fault {
  const char* name;
  Operation op;
  std::uint32_t (*unit)(const OperationCase&);
  bool uniform_misses;  // within 10,000 cases
};

constexpr Fault kFaults[] = {
    {"multiplier truncates ties", Operation::kMultiply, TiesTruncatedProduct, true},
    {"adder drops the sticky bit beyond a shift of 24", Operation::kAdd, StickyDroppedSum, true},
    {"adder loses the carry into the exponent", Operation::kAdd, CarryLostSum, true},
    {"multiplier flushes the smallest exponent field", Operation::kMultiply, FlushedProduct, false},
};

// The number of the first case (from 1) on which the unit is wrong, within `limit` cases.
std::optional<std::uint64_t> CasesToFind(const Fault& fault, OperationCaseSource& source,
                                         std::uint64_t limit) {
  for (std::uint64_t number = 1; number <= limit; ++number) {
    const std::optional<OperationCase> c = source.Next();
    if (!c) break;
    if (fault.unit(*c) != SoundAnswer(*c)) return number;
  }
  return std::nullopt;
}

TEST(EdgeCases, FindFaultsUniformCasesMiss) {
  std::printf("%-50s %18s %10s\n", "seeded fault", "uniform (10,000)", "level 1");
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    UniformCases uniform(1, {fault.op}, OperationPick::kAfterOperands);
    EdgeCases level_one(EdgeLevel::kOne, fault.op, 1);
    const std::optional<std::uint64_t> by_uniform = CasesToFind(fault, uniform, 10'000);
    const std::optional<std::uint64_t> by_edges =
        CasesToFind(fault, level_one, EdgeCases::CaseCount(EdgeLevel::kOne, fault.op));
    std::printf("%-50s %18s %10llu\n", fault.name,
                by_uniform ? std::to_string(*by_uniform).c_str() : "not found",
                static_cast<unsigned long long>(by_edges.value_or(0)));
    if (fault.uniform_misses) {
      EXPECT_FALSE(by_uniform.has_value());
    }
    EXPECT_TRUE(by_edges.has_value());
  }
}

}  // namespace
}  // namespace fpw
