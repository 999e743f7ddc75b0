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
#include "core/model/PatternFields.h"
#include "core/cases/UniformCases.h"

namespace fpw {
namespace {

float Value(std::uint32_t pattern) { return std::bit_cast<float>(pattern); }
std::uint32_t Pattern(float value) { return std::bit_cast<std::uint32_t>(value); }

std::uint32_t SoundAnswer(const TestCase& c) {
  const float a = Value(c.a);
  const float b = Value(c.b);
  switch (c.op) {
    case '+':
      return Pattern(a + b);
    case '-':
      return Pattern(a - b);
    case '*':
      return Pattern(a * b);
    default:
      return Pattern(a / b);
  }
}

// A multiplier that rounds an exact tie toward zero instead of to even.
std::uint32_t TiesTruncatedProduct(const TestCase& c) {
  const double exact = double{Value(c.a)} * double{Value(c.b)};  // 48 bits: exact
  const float rounded = static_cast<float>(exact);
  if (!std::isfinite(rounded) || double{rounded} == exact) return Pattern(rounded);
  const float other =
      std::nextafter(rounded, static_cast<float>(exact > rounded ? INFINITY : -INFINITY));
  if ((double{rounded} + double{other}) / 2 != exact) return Pattern(rounded);
  return Pattern(std::fabs(rounded) < std::fabs(other) ? rounded : other);
}

// An adder whose aligner keeps guard and round bits but no sticky bit once the smaller
// operand is shifted by more than 24 places.
std::uint32_t StickyDroppedSum(const TestCase& c) {
  std::uint32_t a = c.a;
  std::uint32_t b = c.b;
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
std::uint32_t CarryLostSum(const TestCase& c) {
  const float sum = Value(c.a) + Value(c.b);
  const double wide = double{Value(c.a)} + double{Value(c.b)};
  const bool rounded_up = std::fabs(wide) < std::fabs(double{sum});
  if (std::isfinite(sum) && sum != 0 && (Pattern(sum) & kFractionMask) == 0 && rounded_up) {
    return Pattern(sum) - (1u << 23);
  }
  return Pattern(sum);
}

// A multiplier that takes operands with the smallest exponent field for zero and flushes
// results there to zero. Uniform patterns find this one too: one operand in 128 has that
// field.
std::uint32_t FlushedProduct(const TestCase& c) {
  const auto flushed = [](std::uint32_t pattern) {
    return ExponentField(pattern) == 0 ? pattern & 0x80000000 : pattern;
  };
  return flushed(Pattern(Value(flushed(c.a)) * Value(flushed(c.b))));
}

struct Fault {
  const char* name;
  char op;
  std::uint32_t (*unit)(const TestCase&);
  bool uniform_misses;  // within 10,000 cases
};

constexpr Fault kFaults[] = {
    {"multiplier truncates ties", '*', TiesTruncatedProduct, true},
    {"adder drops the sticky bit beyond a shift of 24", '+', StickyDroppedSum, true},
    {"adder loses the carry into the exponent", '+', CarryLostSum, true},
    {"multiplier flushes the smallest exponent field", '*', FlushedProduct, false},
};

// The number of the first case (from 1) on which the unit is wrong, within `limit` cases.
std::optional<std::uint64_t> CasesToFind(const Fault& fault, CaseSource& source,
                                         std::uint64_t limit) {
  for (std::uint64_t number = 1; number <= limit; ++number) {
    const std::optional<TestCase> c = source.Next();
    if (!c) break;
    if (fault.unit(*c) != SoundAnswer(*c)) return number;
  }
  return std::nullopt;
}

TEST(EdgeCases, FindFaultsUniformCasesMiss) {
  std::printf("%-50s %18s %10s\n", "seeded fault", "uniform (10,000)", "level 1");
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    UniformCases uniform(1, std::u32string(1, static_cast<char32_t>(fault.op)));
    EdgeCases level_one(EdgeLevel::kOne, std::string(1, fault.op), 1);
    const std::optional<std::uint64_t> by_uniform = CasesToFind(fault, uniform, 10'000);
    const std::optional<std::uint64_t> by_edges =
        CasesToFind(fault, level_one, EdgeCases::CasesPerOperator(EdgeLevel::kOne));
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
