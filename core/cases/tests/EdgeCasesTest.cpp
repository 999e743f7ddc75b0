/*
 * Checks the edge-case tables, the sequences built from them and the random draws underneath. The
 * sequence tests draw from a source with Take or CountAll and compare the cases with positions and
 * operands worked out from the tables, so they depend on the run layout of each level as well as
 * on the table contents. The draw tests run EdgeRandom directly with fixed seeds, and check either
 * exact values or shares within a tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cases/CasesInTurn.h"
#include "core/cases/EdgeCases.h"
#include "core/cases/EdgeOperand.h"
#include "core/cases/EdgeTables.h"
#include "core/cases/tests/DrawnCases.h"

namespace fpw {
namespace {

// The sign bit and the eight exponent bits; together with the mask below it covers all 32 bits
// without overlap.
constexpr std::uint32_t kSignAndExponent = 0xFF800000;
constexpr std::uint32_t kSignificandMask = 0x007FFFFF;

// The operations of a set of + - * / characters.
std::vector<Operation> Symbols(std::string_view set) {
  std::vector<Operation> operations;
  // The result is dereferenced unchecked, so the set may hold only characters that stand for an
  // operation.
  for (const char symbol : set) operations.push_back(*OperationOfSymbol(symbol));
  return operations;
}

// A set drops duplicates, so equal sizes mean none. A repeated entry would be drawn more often
// than the others and would make the walk visit the same operand twice.
template <typename Table>
void ExpectDistinct(const Table& table) {
  const std::set<std::uint32_t> distinct(table.begin(), table.end());
  EXPECT_EQ(distinct.size(), table.size());
}

TEST(EdgeTables, EntriesAreDistinct) {
  ExpectDistinct(kWalkExponents);
  ExpectDistinct(kDrawnExponents);
  ExpectDistinct(kWalkSignificands);
  ExpectDistinct(kSignificands);
  // Operands are made by ORing an exponent entry with a significand, so a stray low bit here would
  // corrupt the significand.
  for (const std::uint32_t exponent : kDrawnExponents) EXPECT_EQ(exponent & kSignificandMask, 0u);
}

struct CountCase {
  EdgeLevel level;
  const char* ops;
  std::uint64_t cases;
};

// Level 1 gives 88 x 88 pairs x 6 cases = 46,464, and level 2 gives 1,936 x 1,936 x 2 = 7,496,192.
// Four operators each get the full count.
constexpr CountCase kCountCases[] = {
    {EdgeLevel::kOne, "+", 46'464},
    {EdgeLevel::kOne, "+-*/", 4 * 46'464},
    {EdgeLevel::kTwo, "/", 7'496'192},
};

TEST(EdgeCases, CountsPerOperator) {
  EXPECT_EQ(EdgeCases::CaseCount(EdgeLevel::kOne, Operation::kAdd), 46'464u);
  EXPECT_EQ(EdgeCases::CaseCount(EdgeLevel::kTwo, Operation::kDivide), 7'496'192u);
  for (const CountCase& c : kCountCases) {
    // Names the operator set in a failure message, since the rows share one assertion.
    SCOPED_TRACE(c.ops);
    CasesInTurn cases = LevelCases(c.level, Symbols(c.ops), 1);
    EXPECT_EQ(CountAll(cases), c.cases);
  }
}

// With two operators in turn, even positions are additions and odd ones multiplications, so the
// parity of i selects the set a pair belongs to. Both sets must contain all 88 x 88 = 7,744 walked
// pairs; they also hold pairs with random operands, which is why the test looks for membership and
// not for an exact size.
TEST(EdgeCases, EveryOperandPairForEveryOperator) {
  CasesInTurn source = LevelCases(EdgeLevel::kOne, Symbols("+*"), 5);
  std::set<std::pair<std::uint32_t, std::uint32_t>> pairs[2];
  std::vector<OperationCase> cases = Take(source, 2 * 46'464);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ASSERT_EQ(cases[i].operation, i % 2 == 0 ? Operation::kAdd : Operation::kMultiply);
    if (i % 2 == 1) {
      ASSERT_EQ(cases[i].operands[0], cases[i - 1].operands[0]);
    }
    pairs[i % 2].insert({cases[i].operands[0], cases[i].operands[1]});
  }
  for (const std::uint32_t a_exponent : kWalkExponents) {
    for (const std::uint32_t a_significand : kWalkSignificands) {
      for (const std::uint32_t b_exponent : kWalkExponents) {
        for (const std::uint32_t b_significand : kWalkSignificands) {
          const std::pair<std::uint32_t, std::uint32_t> pair{a_exponent | a_significand,
                                                             b_exponent | b_significand};
          ASSERT_TRUE(pairs[0].contains(pair) && pairs[1].contains(pair))
              << std::hex << pair.first << ' ' << pair.second;
        }
      }
    }
  }
}

// The second level walks B through all 1,936 operands of its table while A stands at the
// first one, every second case.
TEST(EdgeCases, LevelTwoWalksEverySignificand) {
  EdgeCases source(EdgeLevel::kTwo, Operation::kSubtract, 5);
  const std::vector<OperationCase> cases = Take(source, 2 * 1936);
  std::set<std::uint32_t> walked;
  // Level 2 runs are RR, AB, so the walked pairs stand at the odd positions. A is the outer loop
  // and stays at the first entry of both tables for the first 1,936 runs, which is as far as Take
  // reads.
  for (std::size_t i = 1; i < cases.size(); i += 2) {
    EXPECT_EQ(cases[i].operands[0], kWalkExponents[0] | kSignificands[0]);
    walked.insert(cases[i].operands[1]);
  }
  for (const std::uint32_t exponent : kWalkExponents) {
    for (const std::uint32_t significand : kSignificands) {
      EXPECT_TRUE(walked.contains(exponent | significand)) << std::hex << (exponent | significand);
    }
  }
}

// Level 1 places walked operands at four of the twelve operand places of each run of six
// cases; the other eight are random edge operands.
TEST(EdgeCases, LevelOneShareOfWalkedOperands) {
  EdgeCases source(EdgeLevel::kOne, Operation::kMultiply, 9);
  const std::vector<OperationCase> cases = Take(source, 46'464);
  for (std::size_t pair = 0; pair < cases.size() / 6; ++pair) {
    // The run is RR, AR, RR, RB, RR, AB, so A is walked in cases 1 and 5 and B in cases 3 and 5.
    const OperationCase* cycle = &cases[6 * pair];
    // pair / 88 is the index of A and pair % 88 that of B; each splits into exponent (/ 4) and
    // significand (% 4). Pair 93 has A index 1, which is 0x00000001, and B index 5, which is
    // 0x00800001.
    const std::uint32_t a = kWalkExponents[pair / 88 / 4] | kWalkSignificands[pair / 88 % 4];
    const std::uint32_t b = kWalkExponents[pair % 88 / 4] | kWalkSignificands[pair % 88 % 4];
    ASSERT_EQ(cycle[1].operands[0], a);
    ASSERT_EQ(cycle[3].operands[1], b);
    ASSERT_EQ(cycle[5].operands[0], a);
    ASSERT_EQ(cycle[5].operands[1], b);
  }
}

// Walked operands are collected too, but they cover only 22 exponent patterns and 4 significands.
// The remaining entries, such as exponent 0x4E000000, can come only from the random places, 8 in
// each of the 7,744 runs.
TEST(EdgeCases, RandomOperandsUseEveryTableEntry) {
  EdgeCases source(EdgeLevel::kOne, Operation::kAdd, 3);
  std::set<std::uint32_t> exponents;
  std::set<std::uint32_t> significands;
  for (const OperationCase& c : Take(source, 46'464)) {
    for (const std::uint32_t operand : {c.operands[0], c.operands[1]}) {
      exponents.insert(operand & kSignAndExponent);
      significands.insert(operand & kSignificandMask);
    }
  }
  for (const std::uint32_t exponent : kDrawnExponents) {
    EXPECT_TRUE(exponents.contains(exponent)) << std::hex << exponent;
  }
  for (const std::uint32_t significand : kSignificands) {
    EXPECT_TRUE(significands.contains(significand)) << std::hex << significand;
  }
}

TEST(EdgeCases, OneSeedOneSequence) {
  CasesInTurn first = LevelCases(EdgeLevel::kOne, Symbols("+-*/"), 42);
  CasesInTurn second = LevelCases(EdgeLevel::kOne, Symbols("+-*/"), 42);
  CasesInTurn other = LevelCases(EdgeLevel::kOne, Symbols("+-*/"), 43);
  const std::vector<OperationCase> cases = Take(first, 10'000);
  EXPECT_EQ(cases, Take(second, 10'000));
  // One differing case among the 10,000 is enough here; this shows that the seed really reaches
  // the draws.
  EXPECT_NE(cases, Take(other, 10'000));
}

// The draws depend on the seed alone, not on the standard library: these are the first
// random operands of seed 42 with any compiler.
TEST(EdgeRandom, SameDrawsEverywhere) {
  EdgeRandom random(42);
  std::array<std::uint32_t, 4> operands{};
  for (std::uint32_t& operand : operands) operand = DrawEdgeOperand(random);
  // The constants pin the number and order of draws behind an operand. The first, 0x4400047F, has
  // exponent field 136, which is not in kDrawnExponents, so it came from a window; its significand
  // can be had as 0x400 + 0x7F.
  EXPECT_EQ(operands,
            (std::array<std::uint32_t, 4>{0x4400047F, 0x31FFFFFE, 0xC55FFFBF, 0x33F00FFF}));
}

TEST(EdgeRandom, BelowStaysInRange) {
  EdgeRandom random(7);
  std::array<int, 3> seen{};
  // at() throws for an index of 3 or more, so a value out of range fails the test. About 1,000
  // hits are expected for each index.
  for (int i = 0; i < 3000; ++i) ++seen.at(random.Below(3));
  for (const int count : seen) EXPECT_GT(count, 900);
}

// The shares of the four kinds, and each kind's operands built as the kind says.
TEST(DrawOperand, KindsAndTheirShares) {
  // Every significand a sum of two table entries can give, built with the same mask as the
  // generator so that dropped carries match.
  std::set<std::uint32_t> sums;
  for (const std::uint32_t first : kSignificands) {
    for (const std::uint32_t second : kSignificands)
      sums.insert((first + second) & kSignificandMask);
  }
  const std::set<std::uint32_t> table_exponents(kDrawnExponents.begin(), kDrawnExponents.end());
  EdgeRandom random(11);
  constexpr int kDraws = 80'000;
  std::array<int, 4> kinds{};
  int window_draws = 0;
  int near_bias = 0;
  for (int i = 0; i < kDraws; ++i) {
    const OperandKind kind = DrawOperandKind(random);
    // The enumerator's value is the index, so the order of OperandKind must match the order of the
    // shares array below.
    ++kinds[static_cast<int>(kind)];
    const std::uint32_t operand = DrawOperand(kind, random);
    const bool table_exponent = kind == OperandKind::kTableExponentSumSignificand ||
                                kind == OperandKind::kTableExponentRandomSignificand;
    const bool sum_significand = kind == OperandKind::kTableExponentSumSignificand ||
                                 kind == OperandKind::kWindowExponentSumSignificand;
    if (table_exponent) {
      ASSERT_TRUE(table_exponents.contains(operand & kSignAndExponent));
    }
    // Random significands are not checked, as any 23-bit value is valid for them.
    if (sum_significand) {
      ASSERT_TRUE(sums.contains(operand & kSignificandMask));
    }
    if (!table_exponent) {
      // The shift binds tighter than the mask, which removes the sign bit. Fields 124 to 131 are
      // exactly the narrowest window, of width 8.
      const std::uint32_t field = operand >> 23 & 0xFF;
      ++window_draws;
      near_bias += field >= 124 && field <= 131;
    }
  }
  const double shares[] = {3.0 / 8, 1.0 / 8, 3.0 / 8, 1.0 / 8};
  for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
    // The tolerance of 0.01 is 800 of the 80,000 draws, around expected counts of 30,000 and
    // 10,000.
    EXPECT_NEAR(static_cast<double>(kinds[kind]) / kDraws, shares[kind], 0.01) << kind;
  }
  // Fields 124..131 lie in every window: 2/7 x 8/256 + 1/7 x (8/128 + 8/64 + ... + 8/8)
  // = 0.29 of the window draws, against 8/256 = 0.03 for uniform fields.
  EXPECT_NEAR(static_cast<double>(near_bias) / window_draws, 0.29, 0.02);
}

}  // namespace
}  // namespace fpw
