/*
 * Checks the case sources for operations of one, two and three operands: how many cases each level
 * holds, where the walked table operands stand among the drawn ones, and which cases a seed gives.
 * A test builds a source from a level or a list of operations and a seed, pulls cases through Take
 * or Next, and compares them with the edge tables, with pinned patterns or with a second source.
 * Sources are consumed as they are read, so a replay needs a fresh one with the same seed. The
 * last tests cover taking turns between several sources, including what happens once a shorter one
 * runs out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/cases/CasesInTurn.h"
#include "core/cases/EdgeCases.h"
#include "core/cases/EdgeTables.h"
#include "core/cases/ExhaustiveCases.h"
#include "core/cases/IntegerEdgeTables.h"
#include "core/cases/UniformCases.h"
#include "core/cases/tests/DrawnCases.h"

namespace fpw {
namespace {

TEST(IntegerEdgeTables, DistinctPatterns) {
  // The set drops duplicates, so equal sizes mean that no pattern stands in the table twice.
  const std::set<std::uint32_t> distinct(kIntegerPatterns.begin(), kIntegerPatterns.end());
  EXPECT_EQ(distinct.size(), kIntegerPatterns.size());
  // Read as signed integers these are 0, -2^31, -1, 2^31 - 1, -2, 3, -2^30 and -2^30 - 1.
  for (const std::uint32_t pattern : {0x00000000u, 0x80000000u, 0xFFFFFFFFu, 0x7FFFFFFFu,
                                      0xFFFFFFFEu, 0x00000003u, 0xC0000000u, 0xBFFFFFFFu}) {
    EXPECT_TRUE(distinct.contains(pattern)) << std::hex << pattern;
  }
}

// One expected count, which follows from the table sizes: 600 for kSqrt is 3 x 200 walked
// operands, and 6,133,248 for kFma is a run of 9 for each of 88 x 88 x 88 triples. Adding or
// removing a table entry changes these numbers.
struct LevelCount {
  Operation operation;
  EdgeLevel level;
  std::uint64_t cases;
};

// The number of cases of each shape of operation at both levels.
constexpr LevelCount kLevelCounts[] = {
    {Operation::kSqrt, EdgeLevel::kOne, 600},
    {Operation::kRint, EdgeLevel::kTwo, 8'800},
    {Operation::kF2u, EdgeLevel::kOne, 600},
    {Operation::kI2f, EdgeLevel::kOne, 372},
    {Operation::kU2f, EdgeLevel::kTwo, 15'500},
    {Operation::kRem, EdgeLevel::kOne, 46'464},
    {Operation::kLeQuiet, EdgeLevel::kTwo, 7'496'192},
    {Operation::kFma, EdgeLevel::kOne, 6'133'248},
};

TEST(EdgeCases, CountsOfEachLevel) {
  for (const LevelCount& c : kLevelCounts) {
    SCOPED_TRACE(InfoOf(c.operation).name);
    EXPECT_EQ(EdgeCases::CaseCount(c.level, c.operation), c.cases);
    EdgeCases source(c.level, c.operation, 1);
    // Draws the source to its end, so the count it announces is also held against the cases it
    // really gives.
    EXPECT_EQ(CountAll(source), c.cases);
  }
  // Only computed, not walked: this is more than 14 billion cases. The 64-bit first factor keeps
  // the product from wrapping at 32 bits.
  EXPECT_EQ(EdgeCases::CaseCount(EdgeLevel::kTwo, Operation::kFma),
            std::uint64_t{2} * 1936 * 1936 * 1936);
}

// Every third case of a level 1 run is walked, the table's 200 operands in order.
TEST(EdgeCases, OneOperandWalksDrawnExponents) {
  EdgeCases source(EdgeLevel::kOne, Operation::kSqrt, 4);
  const std::vector<OperationCase> cases = Take(source, 600);
  std::size_t walked = 0;
  for (const std::uint32_t exponent : kDrawnExponents) {
    for (const std::uint32_t significand : kWalkSignificands) {
      // Walked operand n stands at index 3n + 2, so the first is case 2 and the 200th is case 599,
      // the last one taken. The significand changes fastest.
      ASSERT_EQ(cases[3 * walked + 2].operands[0], exponent | significand) << walked;
      ++walked;
    }
  }
  for (const OperationCase& c : cases) {
    EXPECT_EQ(c.operation, Operation::kSqrt);
    EXPECT_EQ(c.operands[1], 0u);
  }
}

TEST(EdgeCases, IntegerLevelTwoWalksEverySum) {
  EdgeCases source(EdgeLevel::kTwo, Operation::kI2f, 4);
  std::set<std::uint32_t> walked;
  const std::vector<OperationCase> cases = Take(source, 15'500);
  // At level two every second case is walked, here those at odd indices: 7,750 of the 15,500.
  for (std::size_t i = 1; i < cases.size(); i += 2) walked.insert(cases[i].operands[0]);
  for (const std::uint32_t first : kIntegerPatterns) {
    for (const std::uint32_t second : kIntegerPatterns) {
      // The sum wraps modulo 2^32, and the order of the two patterns does not matter, so one
      // walked case can serve both orders of a pair.
      ASSERT_TRUE(walked.contains(first + second)) << std::hex << first << " + " << second;
    }
  }
}

// A run of nine closes on the walked triple, after each walked operand alone and in pairs.
TEST(EdgeCases, ThreeOperandRuns) {
  EdgeCases source(EdgeLevel::kOne, Operation::kFma, 4);
  // 90 runs are just enough to see the second operand move on: c goes through its 88 values first,
  // so triple 87 has b = walked(0) and c = walked(87), and triple 88 has b = walked(1) and c =
  // walked(0). The first operand would change only after 88 x 88 triples.
  const std::vector<OperationCase> cases = Take(source, 9 * 90);
  // Four significands go with each exponent, so index 5 is exponent 1 with significand 1.
  auto walked = [](std::size_t index) {
    return kWalkExponents[index / 4] | kWalkSignificands[index % 4];
  };
  for (std::size_t triple = 0; triple < 90; ++triple) {
    const OperationCase* run = &cases[9 * triple];
    const std::uint32_t a = walked(0);
    const std::uint32_t b = walked(triple / 88);
    const std::uint32_t c = walked(triple % 88);
    EXPECT_EQ(run[1].operands[0], a);
    EXPECT_EQ(run[2].operands[1], b);
    EXPECT_EQ(run[3].operands[2], c);
    EXPECT_EQ((std::array{run[5].operands[0], run[5].operands[1]}), (std::array{a, b}));
    EXPECT_EQ((std::array{run[6].operands[0], run[6].operands[2]}), (std::array{a, c}));
    EXPECT_EQ((std::array{run[7].operands[1], run[7].operands[2]}), (std::array{b, c}));
    EXPECT_EQ(run[8].operands, (std::array{a, b, c}));
  }
}

// Operations of one shape take the same operands for one seed, which a set of operators
// taken in turn relies on.
TEST(EdgeCases, OneShapeOneSeedSameOperands) {
  EdgeCases named(EdgeLevel::kOne, Operation::kMax, 8);
  EdgeCases arithmetic(EdgeLevel::kOne, Operation::kMultiply, 8);
  for (const OperationCase& c : Take(named, 5'000)) {
    const OperationCase expected = *arithmetic.Next();
    // Only the operands come from the multiplication; the operation is put back to kMax so that
    // whole cases can be compared.
    ASSERT_EQ(c, (OperationCase{Operation::kMax, expected.operands}));
  }
}

TEST(EdgeCases, OneSeedOneSequenceInEveryShape) {
  for (const Operation operation : {Operation::kSqrt, Operation::kU2f, Operation::kFma}) {
    EdgeCases first(EdgeLevel::kOne, operation, 42);
    EdgeCases second(EdgeLevel::kOne, operation, 42);
    EdgeCases other(EdgeLevel::kOne, operation, 43);
    // 300 stays below the 372 cases of an integer operation at level one, the shortest run here,
    // so no source ends early.
    const std::vector<OperationCase> cases = Take(first, 300);
    EXPECT_EQ(cases, Take(second, 300));
    EXPECT_NE(cases, Take(other, 300));
  }
}

// The draws depend on the seed alone, not on the compiler or the standard library: these
// are the first cases of seed 42 everywhere.
TEST(EdgeCases, SameCasesEverywhere) {
  using Operands = std::array<std::uint32_t, 3>;
  // Operands an operation does not take are pinned as zero. The second kFma case starts with
  // 0x00000000 because position 1 of a run holds the walked first operand, whose first value is
  // that pattern.
  constexpr struct {
    Operation operation;
    Operands first;
    Operands second;
  } kFirstCases[] = {
      {Operation::kSqrt, {0x4400047F, 0, 0}, {0x31FFFFFE, 0, 0}},
      {Operation::kI2f, {0x000000A3, 0, 0}, {0x00000605, 0, 0}},
      {Operation::kFma, {0x4400047F, 0x31FFFFFE, 0xC55FFFBF}, {0x00000000, 0x33F00FFF, 0x3E578D1D}},
  };
  for (const auto& c : kFirstCases) {
    EdgeCases source(EdgeLevel::kOne, c.operation, 42);
    // Each Next moves the source on, so these two checks must stay in this order.
    EXPECT_EQ(source.Next()->operands, c.first) << InfoOf(c.operation).name;
    EXPECT_EQ(source.Next()->operands, c.second) << InfoOf(c.operation).name;
  }
}

TEST(UniformCases, PicksByWeightAndFillsOnlyTheOperands) {
  // Weight is given by repetition: kSqrt stands twice among three entries, so about two cases in
  // three are square roots.
  UniformCases source(5, {Operation::kSqrt, Operation::kSqrt, Operation::kFma});
  int square_roots = 0;
  constexpr int kCases = 30'000;
  std::set<std::uint32_t> c_operands;
  for (const OperationCase& c : Take(source, kCases)) {
    if (c.operation == Operation::kSqrt) {
      ++square_roots;
      ASSERT_EQ(c.operands[1], 0u);
      ASSERT_EQ(c.operands[2], 0u);
    } else {
      ASSERT_EQ(c.operation, Operation::kFma);
      c_operands.insert(c.operands[2]);
    }
  }
  EXPECT_NEAR(static_cast<double>(square_roots) / kCases, 2.0 / 3, 0.02);
  // About 10,000 cases are kFma. Nearly as many different third operands show that it is really
  // drawn and not left at zero.
  EXPECT_GT(c_operands.size(), 9'000u);

  UniformCases again(5, {Operation::kSqrt, Operation::kSqrt, Operation::kFma});
  UniformCases other(6, {Operation::kSqrt, Operation::kSqrt, Operation::kFma});
  const std::vector<OperationCase> first = Take(again, 100);
  UniformCases replay(5, {Operation::kSqrt, Operation::kSqrt, Operation::kFma});
  EXPECT_EQ(first, Take(replay, 100));
  EXPECT_NE(first, Take(other, 100));
}

TEST(ExhaustiveCases, InOrderEachOperandForEveryOperation) {
  ExhaustiveCases source({Operation::kSqrt, Operation::kI2f}, std::nullopt);
  // Two operations over all 2^32 patterns; the shift needs a 64-bit operand.
  EXPECT_EQ(source.CaseCount(), std::uint64_t{2} << 32);
  const std::vector<OperationCase> cases = Take(source, 6);
  EXPECT_EQ(cases, (std::vector<OperationCase>{{Operation::kSqrt, {0, 0, 0}},
                                               {Operation::kI2f, {0, 0, 0}},
                                               {Operation::kSqrt, {1, 0, 0}},
                                               {Operation::kI2f, {1, 0, 0}},
                                               {Operation::kSqrt, {2, 0, 0}},
                                               {Operation::kI2f, {2, 0, 0}}}));
}

// A seeded order repeats no operand (the first 2^22 are distinct) and differs by seed.
TEST(ExhaustiveCases, SeededOrderRepeatsNothing) {
  ExhaustiveCases source({Operation::kRint}, 7);
  std::vector<std::uint32_t> operands;
  for (const OperationCase& c : Take(source, std::size_t{1} << 22)) {
    operands.push_back(c.operands[0]);
  }
  ExhaustiveCases other({Operation::kRint}, 8);
  EXPECT_NE(Take(other, 1)[0].operands[0], operands[0]);
  // Sorting brings equal operands side by side for adjacent_find, and makes front and back the
  // smallest and largest for the spread check. The seed comparison above needs the drawn order and
  // so comes first.
  std::sort(operands.begin(), operands.end());
  EXPECT_EQ(std::adjacent_find(operands.begin(), operands.end()), operands.end());
  // Spread over the whole range, not bunched at the start.
  EXPECT_GT(operands.back() - operands.front(), 0xF0000000u);
}

// One source for operations of one shape gives the cases of one source for each, taken in
// turn: the order a seed has always given a set of operators.
TEST(LevelCases, OneShapeSharesItsOperands) {
  // The last list mixes operations of one, three and two operands, so sharing must not reach
  // across shapes.
  const std::vector<Operation> kLists[] = {
      {Operation::kAdd, Operation::kSubtract, Operation::kMultiply, Operation::kDivide},
      {Operation::kMax, Operation::kLt},
      {Operation::kI2f, Operation::kU2f},
      {Operation::kSqrt, Operation::kFma, Operation::kAdd}};
  for (const std::vector<Operation>& operations : kLists) {
    SCOPED_TRACE(InfoOf(operations[0]).name);
    std::vector<std::unique_ptr<OperationCaseSource>> sources;
    for (const Operation operation : operations) {
      sources.push_back(std::make_unique<EdgeCases>(EdgeLevel::kOne, operation, 9));
    }
    CasesInTurn one_each(std::move(sources));
    CasesInTurn level = LevelCases(EdgeLevel::kOne, operations, 9);
    // 50,000 cases run past the end of some sources, such as kI2f after 372 and kSqrt after 600,
    // so the turns after a source drops out are compared as well.
    EXPECT_EQ(Take(level, 50'000), Take(one_each, 50'000));
  }
}

// A list of operations of different shapes, each at its own level count.
TEST(CasesInTurn, OneFromEachUntilAllAreDone) {
  std::vector<std::unique_ptr<OperationCaseSource>> sources;
  sources.push_back(std::make_unique<EdgeCases>(EdgeLevel::kOne, Operation::kSqrt, 1));
  sources.push_back(std::make_unique<EdgeCases>(EdgeLevel::kOne, Operation::kI2f, 2));
  CasesInTurn source(std::move(sources));
  const std::vector<OperationCase> cases = Take(source, 1'000);
  // Take is asked for 1,000 but stops when both sources are done, at 972.
  ASSERT_EQ(cases.size(), 600u + 372u);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Both sources last for the first 744 cases, with kI2f at the odd indices; the remaining 228
    // are all kSqrt.
    const bool alternating = i < 2 * 372;
    const Operation expected = alternating && i % 2 == 1 ? Operation::kI2f : Operation::kSqrt;
    ASSERT_EQ(cases[i].operation, expected) << i;
  }
  EdgeCases alone(EdgeLevel::kOne, Operation::kI2f, 2);
  // Taking turns leaves a source's own sequence as it is: the odd cases match the same source read
  // alone.
  for (std::size_t i = 1; i < 2 * 372; i += 2) ASSERT_EQ(cases[i], *alone.Next());
}

}  // namespace
}  // namespace fpw
