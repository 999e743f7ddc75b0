/*
 * Plants known faults in simulated units and checks that the ranked statements name them. The
 * larger runs draw edge cases, get the right result from the model, and derive the unit's answer
 * from it. The case's own features are computed first, the answer's features are joined to them on
 * failure, and both go into FailureStatements with the verdict. Ranked is asked once the cases are
 * in, and its top entries are compared with the planted fault. The last test feeds a few fixed
 * lines instead, to pin down which failure is shown as the example.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "core/cases/CasesInTurn.h"
#include "core/cases/EdgeCases.h"
#include "core/explain/FailureStatements.h"
#include "core/model/ExpectedOperation.h"
#include "core/model/ExpectedPattern.h"
#include "core/model/ExpectedResult.h"
#include "core/model/Judge.h"
#include "core/model/PatternFields.h"

namespace fpw {
namespace {

constexpr Reading kI = Reading::kIeee;
constexpr Rounding kEven = Rounding::kNearEven;
constexpr int kCases = 20000;

// A unit's answer to a case, given the right one.
using Unit = std::function<std::uint32_t(const OperationCase&, std::uint32_t expected)>;

const std::vector<Operation> kSumsAndProducts = {Operation::kAdd, Operation::kMultiply};

// Runs the unit over kCases cases and returns the filled statistics. Neither Next nor
// ExpectedPattern is checked for an empty result, so the operations must supply that many cases
// and have a binary32 result.
FailureStatements Statements(const std::vector<Operation>& operations, const Unit& unit) {
  FailureStatements statements;
  CasesInTurn cases = LevelCases(EdgeLevel::kOne, operations, 1);
  for (int i = 0; i < kCases; ++i) {
    const OperationCase operation_case = *cases.Next();
    const std::uint32_t expected = *ExpectedPattern(operation_case, kI, kEven);
    const std::uint32_t got = unit(operation_case, expected);
    FeatureSet features = CaseFeatures(operation_case, kI, kEven);
    const bool failed = Judge(expected, got, kI, 0) == Verdict::kFail;
    // Only a failure has an answer worth describing; a passing case is added with its own features
    // alone, and so still counts toward the cases that have them.
    if (failed) features |= AnswerFeatures(operation_case, kI, kEven, expected, got);
    statements.Add(operation_case, features, failed);
  }
  return statements;
}

bool Has(const FeatureSet& features, Feature feature) {
  return features.test(static_cast<std::size_t>(feature));
}

// Multiplication breaking ties toward zero instead of to even.
std::uint32_t MulTiesToZero(const OperationCase& test_case, std::uint32_t expected) {
  if (test_case.operation != Operation::kMultiply ||
      !Has(CaseFeatures(test_case, kI, kEven), Feature::kTie)) {
    return expected;
  }
  // Not every tie changes: 3F800001*3FC00000 lies between 3FC00001 and 3FC00002 and now gives the
  // lower, odd one, while 3F800003*3FC00000 lies between 3FC00004 and 3FC00005 and gives 3FC00004
  // either way.
  return *ExpectedPattern(test_case, kI, Rounding::kMinMag);
}

// Addition losing the carry of a rounding up into the exponent.
std::uint32_t AddCarryLost(const OperationCase& test_case, std::uint32_t expected) {
  if (!Has(CaseFeatures(test_case, kI, kEven), Feature::kCarryOut)) return expected;
  // Takes one from the exponent field: 3F7FFFFF+33000000 rounds up to 3F800000 and comes back as
  // 3F000000. A carry leaves the field at 1 or more, so the subtraction never borrows from the
  // sign.
  return expected - (1u << kFractionBits);
}

TEST(FailureStatements, CleanRunGivesNone) {
  const FailureStatements statements = Statements(
      kSumsAndProducts, [](const OperationCase&, std::uint32_t expected) { return expected; });
  EXPECT_EQ(statements.cases(), kCases);
  EXPECT_EQ(statements.failures(), 0u);
  EXPECT_TRUE(statements.Ranked(10).empty());
}

// A statement may join two features, and the wanted one may stand in either place. An empty
// and_feature compares unequal to any feature.
bool Names(const FailureStatement& statement, Feature feature) {
  return statement.feature == feature || statement.and_feature == feature;
}

TEST(FailureStatements, NamesTheFeatureAndTheAnswer) {
  const FailureStatements statements = Statements(kSumsAndProducts, MulTiesToZero);
  ASSERT_GT(statements.failures(), 0u);
  const std::vector<FailureStatement> ranked = statements.Ranked(10);
  ASSERT_FALSE(ranked.empty());
  const FailureStatement& top = ranked[0];
  EXPECT_TRUE(Names(top, Feature::kTie)) << top.text;
  EXPECT_EQ(top.answer, Feature::kAnswerIsMinMag);
  // Ties to even that are even already pass: the tie's cases fail only in part.
  EXPECT_GE(top.failures_explained * 10, statements.failures() * 9) << top.text;
  EXPECT_GT(top.cases_with_feature, top.failed_with_feature);
  const OperationCase& example = top.example;
  EXPECT_EQ(example.operation, Operation::kMultiply);
  // Replays the example through the unit to prove that it is a real failure and not just a case
  // with the right features.
  EXPECT_NE(MulTiesToZero(example, *ExpectedPattern(example, kI, kEven)),
            *ExpectedPattern(example, kI, kEven));
}

TEST(FailureStatements, TwoFaultsGiveTwoStatements) {
  const FailureStatements statements =
      Statements(kSumsAndProducts, [](const OperationCase& c, std::uint32_t e) {
        // The operation selects the fault, so a product never loses a carry and a sum never has
        // its ties changed.
        return c.operation == Operation::kMultiply ? MulTiesToZero(c, e) : AddCarryLost(c, e);
      });
  const std::vector<FailureStatement> ranked = statements.Ranked(3);
  ASSERT_GE(ranked.size(), 2u);
  // Which fault ranks first depends on how many cases each one hits, so either order passes.
  EXPECT_TRUE(Names(ranked[0], Feature::kTie) || Names(ranked[1], Feature::kTie));
  EXPECT_TRUE(Names(ranked[0], Feature::kCarryOut) || Names(ranked[1], Feature::kCarryOut));
  EXPECT_GE((ranked[0].failed_with_feature + ranked[1].failed_with_feature) * 10,
            statements.failures() * 9);
}

// A unit that never raises inexact: every inexact case fails, with the right pattern.
TEST(FailureStatements, MissingInexactFlagIsTheInexactCases) {
  // Statements is not used here because it judges the pattern alone, and in this test the patterns
  // are right; failure comes from the expected flags instead.
  FailureStatements statements;
  CasesInTurn cases = LevelCases(
      EdgeLevel::kOne,
      {Operation::kAdd, Operation::kSubtract, Operation::kMultiply, Operation::kDivide}, 1);
  for (int i = 0; i < kCases; ++i) {
    const OperationCase operation_case = *cases.Next();
    const ExpectedResult expected = ExpectedWithFlags(operation_case, kI, kEven);
    const bool failed = (expected.flags & kFlagInexact) != 0;
    FeatureSet features = CaseFeatures(operation_case, kI, kEven);
    if (failed) {
      // The right pattern is passed as both expected and got, which leaves the final argument,
      // differing flags, as the only thing to report.
      features |=
          AnswerFeatures(operation_case, kI, kEven, *expected.pattern, *expected.pattern, true);
    }
    statements.Add(operation_case, features, failed);
  }
  ASSERT_GT(statements.failures(), 0u);
  const std::vector<FailureStatement> ranked = statements.Ranked(3);
  // Three are allowed but one must come back: it explains all the failures, leaving nothing for a
  // second.
  ASSERT_EQ(ranked.size(), 1u);
  EXPECT_EQ(ranked[0].feature, Feature::kInexact) << ranked[0].text;
  EXPECT_EQ(ranked[0].answer, Feature::kDiffFlags) << ranked[0].text;
  // Equality means that no case with the feature passed, so the feature covers the failures and
  // nothing else.
  EXPECT_EQ(ranked[0].cases_with_feature, statements.failures());
  EXPECT_EQ(ranked[0].failures_explained, statements.failures());
}

// A fault in one operation among correct additions, and the features that must name it.
struct OperationFault {
  Operation operation;
  // Asked only for cases of the faulty operation; the additions mixed in get the expected result.
  std::function<std::uint32_t(const OperationCase&, std::uint32_t expected)> answer;
  // Must be in the top statement, as its first or second feature.
  Feature naming;
  Feature answer_feature;
};

TEST(FailureStatements, NameFaultsOfTheOtherOperations) {
  const auto has = [](const OperationCase& c, Feature feature) {
    return Has(CaseFeatures(c, kI, kEven), feature);
  };
  const auto min_mag = [](const OperationCase& c) {
    return *ExpectedOperation(c, kI, Rounding::kMinMag).pattern;
  };
  const OperationFault kFaults[] = {
      {Operation::kFma,
       [&](const OperationCase& c, std::uint32_t e) {
         return has(c, Feature::kTie) ? min_mag(c) : e;
       },
       Feature::kTie, Feature::kAnswerIsMinMag},
      {Operation::kSqrt, [&](const OperationCase& c, std::uint32_t) { return min_mag(c); },
       Feature::kAboveHalf, Feature::kAnswerIsTruncated},
      {Operation::kLt,
       [&](const OperationCase& c, std::uint32_t e) {
         // The result of lt is 0 or 1, so 1 - e swaps them.
         return has(c, Feature::kOperandNaN) ? 1 - e : e;
       },
       Feature::kOperandNaN, Feature::kDiffValue},
  };
  for (const OperationFault& fault : kFaults) {
    SCOPED_TRACE(std::string(InfoOf(fault.operation).name));
    FailureStatements statements;
    // Level 1 of sqrt holds fewer cases than the loop takes: an exhausted source starts
    // again with the next seed, whose random operands are new.
    std::uint64_t seed = 1;
    EdgeCases faulty(EdgeLevel::kOne, fault.operation, seed);
    EdgeCases sums(EdgeLevel::kOne, Operation::kAdd, seed);
    for (int i = 0; i < kCases; ++i) {
      // Even turns take the faulty operation and odd turns a correct addition, so half the run is
      // sound cases to tell the fault from.
      const Operation operation = i % 2 == 0 ? fault.operation : Operation::kAdd;
      EdgeCases& source = i % 2 == 0 ? faulty : sums;
      std::optional<OperationCase> next = source.Next();
      if (!next) {
        // Source is a reference, so this replaces faulty or sums itself and later turns go on from
        // the new one. Both share the seed counter, so no refill repeats an earlier seed.
        source = EdgeCases(EdgeLevel::kOne, operation, ++seed);
        next = source.Next();
      }
      const OperationCase test_case = *next;
      const std::uint32_t expected = *ExpectedOperation(test_case, kI, kEven).pattern;
      const std::uint32_t got =
          test_case.operation == fault.operation ? fault.answer(test_case, expected) : expected;
      FeatureSet features = CaseFeatures(test_case, kI, kEven);
      // Compared bit for bit, which also suits lt, whose result is no binary32 pattern.
      const bool failed = got != expected;
      if (failed) features |= AnswerFeatures(test_case, kI, kEven, expected, got);
      statements.Add(test_case, features, failed);
    }
    const std::vector<FailureStatement> ranked = statements.Ranked(3);
    ASSERT_FALSE(ranked.empty());
    EXPECT_TRUE(Names(ranked[0], fault.naming)) << ranked[0].text;
    EXPECT_EQ(ranked[0].answer, fault.answer_feature) << ranked[0].text;
    // Additions never fail here, so an example from one would mean that a passing case had been
    // kept.
    EXPECT_EQ(ranked[0].example.operation, fault.operation);
  }
}

TEST(FailureStatements, ExampleIsTheSimplestFailure) {
  FailureStatements statements;
  const auto add = [&](const char* line, bool failed) {
    const OperationCase test_case = *ParseOperationLine(line);
    // No answer features are joined, so the statement can rest only on features of the case
    // itself.
    statements.Add(test_case, CaseFeatures(test_case, kI, kEven), failed);
  };
  const auto add_failure = [&](const char* line) { add(line, true); };
  // Simpler than all the failures below, with no fraction bits and both exponents at the bias, but
  // it passes and so must not become the example.
  add("3F800000+3F800000", false);
  add_failure("3F812345*40000001");
  add_failure("42000000*3F800001");  // one bit, but far from the bias
  // The expected example comes neither first nor last, so keeping just the first or the latest
  // failure would not pass.
  add_failure("3F800000*3F800001");
  add_failure("3F800001*BF800000");  // as simple, but with a sign
  const std::vector<FailureStatement> ranked = statements.Ranked(1);
  ASSERT_EQ(ranked.size(), 1u);
  EXPECT_EQ(FormatOperationLine(ranked[0].example), "3F800000*3F800001");
}

}  // namespace
}  // namespace fpw
