#include <gtest/gtest.h>

#include <bit>

#include "core/explain/CaseFeatures.h"
#include "core/explain/CaseSimplicity.h"
#include "core/explain/ShrinkSearch.h"
#include "core/explain/SimplerCases.h"
#include "core/model/ExpectedOperation.h"
#include "core/model/ExpectedPattern.h"
#include "core/model/Judge.h"
#include "core/model/PatternFields.h"

namespace fpw {
namespace {

constexpr Reading kI = Reading::kIeee;
constexpr Rounding kEven = Rounding::kNearEven;

OperationCase Line(const char* line) { return *ParseOperationLine(line); }

TEST(SimplerCases, EveryOneIsSimplerAndTheMovesAreThere) {
  const OperationCase start = Line("3F800000+33800001");
  const std::vector<OperationCase> cases = SimplerCases(start);
  for (const OperationCase& simpler : cases) EXPECT_TRUE(IsSimpler(simpler, start));
  for (const char* line :
       {"3F800000+33800000", "3F800000+34000001", "3F800000+39800001", "3F800000+3F800001"}) {
    EXPECT_NE(std::find(cases.begin(), cases.end(), Line(line)), cases.end()) << line;
  }
  EXPECT_TRUE(SimplerCases(Line("3F800000*3F800000")).empty());
}

// Every operand of every operation kind gets its moves, and each move is strictly simpler
// so that a search over them ends.
TEST(SimplerCases, OperationsOfOneAndThreeOperandsAndIntegers) {
  struct Row {
    const char* start;
    std::vector<const char*> among;
  };
  const Row rows[] = {
      // Bits cleared, the exponent one step nearer, the sign dropped.
      {"sqrt C0C00001", {"sqrt C0C00000", "sqrt C0800000", "sqrt C0400001", "sqrt 40C00001"}},
      // C's lowest bit; B and C one step nearer together, so that C's place beside the
      // product stays; C's sign.
      {"fma 3F800000 41000000 C2000001",
       {"fma 3F800000 41000000 C2000000", "fma 3F800000 40800000 C1800001",
        "fma 3F800000 41000000 42000001"}},
      // -15: its lowest set bit, the lower half of its set bits, its sign.
      {"i2f FFFFFFF1", {"i2f FFFFFFF2", "i2f FFFFFFF4", "i2f 0000000F"}},
      {"u2f 8000000F", {"u2f 8000000E", "u2f 8000000C"}},
      // The most negative integer loses its one bit; its negation is itself.
      {"i2f 80000000", {"i2f 00000000"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.start);
    const OperationCase start = Line(row.start);
    const std::vector<OperationCase> cases = SimplerCases(start);
    for (const OperationCase& simpler : cases) {
      EXPECT_EQ(simpler.operation, start.operation);
      EXPECT_TRUE(IsSimpler(simpler, start)) << FormatOperationLine(simpler);
    }
    for (const char* line : row.among) {
      EXPECT_NE(std::find(cases.begin(), cases.end(), Line(line)), cases.end()) << line;
    }
  }
  EXPECT_EQ(SimplerCases(Line("i2f 80000000")).size(), 1u);
  EXPECT_TRUE(SimplerCases(Line("u2f 00000000")).empty());
}

// A unit whose products break ties toward zero, answering through the model.
std::vector<CaseResult> AskMulTiesToZero(const std::vector<OperationCase>& cases) {
  std::vector<CaseResult> results;
  for (const OperationCase& test_case : cases) {
    CaseResult result;
    result.test_case = test_case;
    result.expected = ExpectedPattern(test_case, kI, kEven);
    const bool tie =
        CaseFeatures(test_case, kI, kEven).test(static_cast<std::size_t>(Feature::kTie));
    result.got = tie ? ExpectedPattern(test_case, kI, Rounding::kMinMag) : result.expected;
    result.verdict = Judge(*result.expected, *result.got, kI, 0);
    results.push_back(result);
  }
  return results;
}

TEST(ShrinkFailure, EndsAtFewBitsWithinTheBudget) {
  // 1.5 x (1 + 2^-23) shifted about, with bits below the ones that make the tie.
  const std::vector<CaseResult> first = AskMulTiesToZero({Line("C7800001*A8C00000")});
  ASSERT_EQ(first[0].verdict, Verdict::kFail);
  const auto same_way = [](const CaseResult& result) { return result.verdict == Verdict::kFail; };
  const ShrinkChain chain = ShrinkFailure(first[0], 2000, AskMulTiesToZero, same_way);
  ASSERT_GE(chain.steps.size(), 2u);
  for (std::size_t i = 1; i < chain.steps.size(); ++i) {
    EXPECT_TRUE(IsSimpler(chain.steps[i].test_case, chain.steps[i - 1].test_case));
    EXPECT_EQ(chain.steps[i].verdict, Verdict::kFail);
  }
  EXPECT_EQ(FormatOperationLine(chain.steps.back().test_case), "3F800001*3FC00000");
  EXPECT_LE(chain.sent, 2000u);

  const ShrinkChain short_one = ShrinkFailure(first[0], 5, AskMulTiesToZero, same_way);
  EXPECT_EQ(short_one.sent, 5u);
}

// A unit whose fma always adds magnitudes: C takes the product's sign.
std::vector<CaseResult> AskFmaNeverSubtracts(const std::vector<OperationCase>& cases) {
  std::vector<CaseResult> results;
  for (const OperationCase& test_case : cases) {
    const auto [a, b, c] = test_case.operands;
    const OperationCase added{Operation::kFma, {a, b, (c & kMagnitudeMask) | ((a ^ b) & kSignBit)}};
    CaseResult result;
    result.test_case = test_case;
    result.expected = ExpectedOperation(test_case, kI, kEven).pattern;
    result.got = ExpectedOperation(added, kI, kEven).pattern;
    result.verdict = Judge(*result.expected, *result.got, kI, 0);
    results.push_back(result);
  }
  return results;
}

TEST(ShrinkFailure, ShrinksEveryOperandOfANamedOperation) {
  // -5.0000005 x 3.0000005 + 7.0000005: signs that only go in twos keep the subtraction.
  const std::vector<CaseResult> first =
      AskFmaNeverSubtracts({Line("fma C0A00001 40400003 40E00005")});
  ASSERT_EQ(first[0].verdict, Verdict::kFail);
  const auto same_way = [](const CaseResult& result) { return result.verdict == Verdict::kFail; };
  const ShrinkChain chain = ShrinkFailure(first[0], 2000, AskFmaNeverSubtracts, same_way);
  const OperationCase& simplest = chain.steps.back().test_case;
  for (const std::uint32_t operand : simplest.operands) {
    EXPECT_LE(std::popcount(Fraction(operand)), 2) << FormatOperationLine(simplest);
  }
  EXPECT_EQ(FormatOperationLine(simplest), "fma BF800000 3F800000 3F800000");
  EXPECT_LE(chain.sent, 2000u);
}

TEST(ShrinkFailure, AUnitThatStopsAnsweringCutsItShort) {
  const std::vector<CaseResult> first = AskMulTiesToZero({Line("C7800001*A8C00000")});
  const ShrinkChain chain = ShrinkFailure(
      first[0], 2000, [](const std::vector<OperationCase>&) { return std::vector<CaseResult>{}; },
      [](const CaseResult&) { return true; });
  EXPECT_TRUE(chain.cut_short);
  EXPECT_EQ(chain.steps.size(), 1u);
}

}  // namespace
}  // namespace fpw
