#include <gtest/gtest.h>

#include <bit>

#include "core/CaseFeatures.h"
#include "core/CaseSimplicity.h"
#include "core/ShrinkSearch.h"
#include "core/SimplerCases.h"

namespace fpw {
namespace {

constexpr Reading kI = Reading::kIeee;
constexpr Rounding kEven = Rounding::kNearEven;

TEST(SimplerCases, EveryOneIsSimplerAndTheMovesAreThere) {
  const TestCase start = *ParseCaseLine("3F800000+33800001");
  const std::vector<TestCase> cases = SimplerCases(start);
  for (const TestCase& simpler : cases) EXPECT_TRUE(IsSimpler(simpler, start));
  // The second operand loses its low bit, or its exponent field moves from 103 toward 127: by one
  // to 104, half way to 115, or all the way.
  for (const char* line :
       {"3F800000+33800000", "3F800000+34000001", "3F800000+39800001", "3F800000+3F800001"}) {
    EXPECT_NE(std::find(cases.begin(), cases.end(), *ParseCaseLine(line)), cases.end()) << line;
  }
  // One times one is the end point, with nothing simpler to offer.
  EXPECT_TRUE(SimplerCases(*ParseCaseLine("3F800000*3F800000")).empty());
}

// A unit whose products break ties toward zero, answering through the model.
std::vector<CaseResult> AskMulTiesToZero(const std::vector<TestCase>& cases) {
  std::vector<CaseResult> results;
  for (const TestCase& test_case : cases) {
    CaseResult result;
    result.test_case = FromTestCase(test_case);
    result.expected = ExpectedPattern(test_case, kI, kEven);
    const bool tie = CaseFeatures(FromTestCase(test_case), kI, kEven)
                         .test(static_cast<std::size_t>(Feature::kTie));
    // Only ties that round to even away from zero come out wrong: 3F800001*3FC00000 should give
    // 3FC00002 and gets 3FC00001.
    result.got = tie ? ExpectedPattern(test_case, kI, Rounding::kMinMag) : result.expected;
    result.verdict = Judge(*result.expected, *result.got, kI, 0);
    results.push_back(result);
  }
  return results;
}

TEST(ShrinkFailure, EndsAtFewBitsWithinTheBudget) {
  // 1.5 x (1 + 2^-23) shifted about, with bits below the ones that make the tie.
  const std::vector<CaseResult> first = AskMulTiesToZero({*ParseCaseLine("C7800001*A8C00000")});
  ASSERT_EQ(first[0].verdict, Verdict::kFail);
  const auto same_way = [](const CaseResult& result) { return result.verdict == Verdict::kFail; };
  const ShrinkChain chain = ShrinkFailure(first[0], 2000, AskMulTiesToZero, same_way);
  ASSERT_GE(chain.steps.size(), 2u);
  // Step 0 is the starting case, so comparisons begin at the second.
  for (std::size_t i = 1; i < chain.steps.size(); ++i) {
    EXPECT_TRUE(IsSimpler(*ToTestCase(chain.steps[i].test_case),
                          *ToTestCase(chain.steps[i - 1].test_case)));
    EXPECT_EQ(chain.steps[i].verdict, Verdict::kFail);
  }
  EXPECT_EQ(FormatOperationLine(chain.steps.back().test_case), "3F800001*3FC00000");
  EXPECT_LE(chain.sent, 2000u);

  const ShrinkChain short_one = ShrinkFailure(first[0], 5, AskMulTiesToZero, same_way);
  // This budget runs out before the search does, so it is spent exactly.
  EXPECT_EQ(short_one.sent, 5u);
}

TEST(ShrinkFailure, AUnitThatStopsAnsweringCutsItShort) {
  const std::vector<CaseResult> first = AskMulTiesToZero({*ParseCaseLine("C7800001*A8C00000")});
  const ShrinkChain chain = ShrinkFailure(
      first[0], 2000, [](const std::vector<TestCase>&) { return std::vector<CaseResult>{}; },
      [](const CaseResult&) { return true; });
  EXPECT_TRUE(chain.cut_short);
  // Only the starting case is left, though the predicate would have accepted any result.
  EXPECT_EQ(chain.steps.size(), 1u);
}

}  // namespace
}  // namespace fpw
