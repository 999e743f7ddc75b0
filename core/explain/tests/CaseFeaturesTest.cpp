#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

#include "core/explain/CaseFeatures.h"

namespace fpw {
namespace {

constexpr Reading kW = Reading::kWorkbench;
constexpr Reading kI = Reading::kIeee;

std::string Names(const FeatureSet& features) {
  std::string names;
  for (std::size_t i = 0; i < kFeatureCount; ++i) {
    if (!features.test(i)) continue;
    if (!names.empty()) names += ' ';
    names += FeatureName(static_cast<Feature>(i));
  }
  return names;
}

struct CaseRow {
  const char* line;
  Reading reading;
  Rounding rounding;
  const char* features;
};

TEST(CaseFeatures, HandPickedCases) {
  constexpr Rounding kEven = Rounding::kNearEven;
  constexpr CaseRow kRows[] = {
      // Where the exact result lies: 2^-24 is half an ulp of 1, 1.5 x 2^-24 above it.
      {"3F800000+33800000", kI, kEven, "tie inexact gap:24 op:+"},
      {"3F800000+33C00000", kI, kEven, "above_half inexact gap:24 op:+"},
      {"3F800000+33400000", kI, kEven, "below_half inexact gap:25 op:+"},
      {"3F800000+2F800000", kW, kEven, "below_half inexact gap:26+ op:+"},
      {"3F800000+3F000000", kW, kEven, "exact gap:1 op:+"},
      {"3F800000+3E800000", kW, kEven, "exact gap:2-23 op:+"},
      {"3F800000/40400000", kI, kEven, "above_half inexact op:/"},
      // 1 - 2^-25 is a tie below 1: rounding up to even carries into the exponent,
      // rounding toward zero does not.
      {"3F7FFFFF+33000000", kI, kEven, "tie inexact gap:24 carry_out op:+"},
      {"3F7FFFFF+33000000", kI, Rounding::kMinMag, "tie inexact gap:24 op:+"},
      {"3F800000+3F800000", kW, kEven, "exact gap:0 op:+"},
      // One leading bit lost is no cancellation; 23 are, and so is a zero.
      {"3F800000-33800000", kI, kEven, "exact gap:24 effective_subtraction op:-"},
      {"00800001-00800000", kI, kEven,
       "exact result_subnormal gap:0 effective_subtraction cancellation op:-"},
      {"3F800000+BF800000", kI, kEven, "result_zero gap:0 effective_subtraction cancellation op:+"},
      // Halfway between 0 and the smallest subnormal: a zero to even, the subnormal in max.
      {"00000001*3F000000", kI, kEven, "tie inexact result_zero operand_subnormal op:*"},
      {"00000001*3F000000", kI, Rounding::kMax,
       "tie inexact result_subnormal operand_subnormal op:*"},
      // Just below 2^-126, rounding up to it.
      {"00FFFFFF*3F000000", kI, kEven, "tie inexact result_subnormal op:*"},
      {"00000000+3F800000", kI, kEven, "exact operand_zero op:+"},
      {"00000000-00000000", kI, kEven, "result_zero operand_zero effective_subtraction op:-"},
      {"7F800000-7F800000", kI, kEven, "result_nan operand_inf op:-"},
      {"7FA00000*3F800000", kI, kEven, "result_nan operand_nan op:*"},
      {"7F000000*40000000", kI, kEven, "inexact result_overflow op:*"},
      // Above half an ulp below 2^128: it rounds up to the infinity.
      {"7F7FFFFF+73400000", kI, kEven, "above_half inexact result_overflow gap:24 carry_out op:+"},
      // The workbench reading reads every pattern as a number, 00000000 as 2^-127.
      {"00000000*3F800000", kW, kEven, "exact workbench_edge op:*"},
      {"7F000000*40000000", kW, kEven, "exact workbench_edge op:*"},
      {"7F000000*40800000", kW, kEven, "inexact result_overflow op:*"},
      // The other operations: every operand classed, c too; results rounded once.
      {"fma 3F800000 3F800000 33800000", kI, kEven, "tie inexact op:fma"},
      {"fma 3F800001 3F800001 00000000", kI, kEven, "below_half inexact operand_zero op:fma"},
      {"fma 3F800000 3F800000 BF800000", kI, kEven, "result_zero op:fma"},
      {"fma 00000001 3F000000 7F800000", kI, kEven, "operand_subnormal operand_inf op:fma"},
      {"sqrt 40800000", kI, kEven, "exact op:sqrt"},
      {"sqrt 40000000", kI, kEven, "below_half inexact op:sqrt"},
      {"sqrt BF800000", kI, kEven, "result_nan op:sqrt"},
      {"i2f 01000001", kI, kEven, "tie inexact op:i2f"},
      {"i2f FEFFFFFF", kI, kEven, "tie inexact op:i2f"},
      {"u2f FFFFFFFF", kI, kEven, "above_half inexact op:u2f"},
      {"rem 40400000 40000000", kI, kEven, "exact op:rem"},
      {"min 00000000 80000000", kI, kEven, "result_zero operand_zero op:min"},
      // No binary32 result: the operands and the operation only.
      {"lt 7FC00000 3F800000", kI, kEven, "operand_nan op:lt"},
      {"f2i 00000001", kI, kEven, "operand_subnormal op:f2i"},
  };
  for (const CaseRow& row : kRows) {
    SCOPED_TRACE(row.line);
    const OperationCase test_case = *ParseOperationLine(row.line);
    EXPECT_EQ(Names(CaseFeatures(test_case, row.reading, row.rounding)), row.features);
  }
}

struct AnswerRow {
  const char* line;
  Rounding rounding;
  std::uint32_t expected;
  std::uint32_t got;
  const char* features;
  bool flags_differ = false;
};

TEST(AnswerFeatures, HandPickedAnswers) {
  constexpr Rounding kEven = Rounding::kNearEven;
  constexpr AnswerRow kRows[] = {
      // 1 + 1.75 ulps: the cut is 3F800001.
      {"3F800000+34600000", kEven, 0x3F800002, 0x3F800001,
       "diff:toward_zero answer_is:truncated answer_is:minMag answer_is:min"},
      {"3F800000+34600000", kEven, 0x3F800002, 0x3F800003, "diff:last_bit diff:away_from_zero"},
      // 1 + 1.5 ulps, a tie: toward zero is a rounding of ties, not a truncation.
      {"3F800000+34400000", kEven, 0x3F800002, 0x3F800001,
       "diff:toward_zero answer_is:minMag answer_is:min"},
      {"3F800000+33800000", kEven, 0x3F800000, 0x3F800001,
       "diff:last_bit diff:away_from_zero answer_is:near_maxMag answer_is:max"},
      {"BF800000-34600000", kEven, 0xBF800002, 0xBF800001,
       "diff:toward_zero answer_is:truncated answer_is:minMag answer_is:max"},
      // An exact zero sum is -0 in min and +0 in every other mode.
      {"3F800000-3F800000", Rounding::kMin, 0x80000000, 0x00000000,
       "diff:sign answer_is:near_even answer_is:near_maxMag answer_is:minMag answer_is:max"},
      // The rounding's carry into the exponent lost.
      {"3F7FFFFF+33000000", kEven, 0x3F800000, 0x3F000000, "diff:exponent"},
      {"3F800000*3F800000", kEven, 0x3F800000, 0x12345678, "diff:other"},
      {"3F800000*3F800000", kEven, 0x3F800000, 0x3F800000, ""},
      // The right pattern, or any NaN for a NaN, with the wrong flags; a wrong pattern says
      // how it is wrong, whatever its flags.
      {"3F800000+33800000", kEven, 0x3F800000, 0x3F800000, "diff:flags", true},
      {"7FA00000*3F800000", kEven, 0x7FC00000, 0x7FA00000, "diff:flags", true},
      {"3F800000+34600000", kEven, 0x3F800002, 0x3F800003, "diff:last_bit diff:away_from_zero",
       true},
      // sqrt 3 lies below half an ulp above 3FDDB3D7.
      {"sqrt 40400000", Rounding::kMax, 0x3FDDB3D8, 0x3FDDB3D7,
       "diff:toward_zero answer_is:truncated answer_is:near_even answer_is:near_maxMag "
       "answer_is:minMag answer_is:min"},
      {"lt 3F800000 40000000", kEven, 1, 0, "diff:value"},
      {"f2i 3FC00000", kEven, 2, 2, "diff:flags", true},
  };
  for (const AnswerRow& row : kRows) {
    SCOPED_TRACE(row.line);
    const OperationCase test_case = *ParseOperationLine(row.line);
    EXPECT_EQ(
        Names(AnswerFeatures(test_case, kI, row.rounding, row.expected, row.got, row.flags_differ)),
        row.features);
  }
}

TEST(CaseFeatures, OperandClasses) {
  EXPECT_EQ(ClassOfOperand(0x80000000, kI), OperandClass::kZero);
  EXPECT_EQ(ClassOfOperand(0x807FFFFF, kI), OperandClass::kSubnormal);
  EXPECT_EQ(ClassOfOperand(0xFF800000, kI), OperandClass::kInfinity);
  EXPECT_EQ(ClassOfOperand(0x7FC00000, kI), OperandClass::kQuietNaN);
  EXPECT_EQ(ClassOfOperand(0x7F800001, kI), OperandClass::kSignallingNaN);
  EXPECT_EQ(ClassOfOperand(0x7F800001, kW), OperandClass::kNormal);
}

}  // namespace
}  // namespace fpw

namespace fpw {
namespace {

// The names and clauses come from three tables (the features', the operations', the
// roundings'): each feature must get one name of its own and a clause.
TEST(CaseFeatures, EveryFeatureHasItsOwnNameAndClause) {
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < kFeatureCount; ++i) {
    const auto feature = static_cast<Feature>(i);
    SCOPED_TRACE(i);
    EXPECT_FALSE(FeatureClause(feature).empty());
    EXPECT_TRUE(names.insert(FeatureName(feature)).second) << FeatureName(feature);
  }
  const struct {
    Feature feature;
    std::string_view name;
    std::string_view clause;
  } rows[] = {
      {Feature::kCarryOut, "carry_out", "carry into the exponent when rounding up"},
      {OperationFeature(Operation::kAdd), "op:+", "add"},
      {OperationFeature(Operation::kSubtract), "op:-", "subtract"},
      {OperationFeature(Operation::kNearbyint), "op:nearbyint",
       "round to an integral value, never inexact"},
      {Feature::kDiffSign, "diff:sign", "differ from the expected pattern in the sign only"},
      {Feature::kAnswerIsNearEven, "answer_is:near_even", "are the near_even results"},
      {Feature::kAnswerIsMax, "answer_is:max", "are the max results"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(FeatureName(row.feature), row.name);
    EXPECT_EQ(FeatureClause(row.feature), row.clause);
  }
}

}  // namespace
}  // namespace fpw
