// The operations beyond + - * / against an oracle built on MPFR and on exact double
// arithmetic, in all six modes and both tininess settings, results and flags.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/cases/EdgeCases.h"
#include "core/cases/EdgeOperand.h"
#include "core/cases/UniformCases.h"
#include "core/model/ExpectedOperation.h"
#include "core/model/HexWord.h"
#include "core/tests/OperationCornerCases.h"
#include "core/tests/OperationOracle.h"

namespace fpw {
namespace {

constexpr Tininess kTininesses[] = {Tininess::kAfterRounding, Tininess::kBeforeRounding};

// Every `stride`th case of a source.
std::vector<OperationCase> Sample(OperationCaseSource& source, std::uint64_t stride) {
  std::vector<OperationCase> cases;
  std::uint64_t index = 0;
  while (const std::optional<OperationCase> next = source.Next()) {
    // Case 0 is kept whatever the stride, and the source is read to its end.
    if (index++ % stride == 0) cases.push_back(*next);
  }
  return cases;
}

// Edge-weighted cases, up to about 150,000 of level 1 (and of level 2 for one operand),
// and 250,000 uniform ones.
std::vector<OperationCase> CasesFor(Operation operation) {
  constexpr std::uint64_t kPerSource = 150'000;
  std::vector<OperationCase> cases;
  for (const EdgeLevel level : {EdgeLevel::kOne, EdgeLevel::kTwo}) {
    // Level two is left to operations with a single operand.
    if (level == EdgeLevel::kTwo && InfoOf(operation).operand_count > 1) continue;
    const std::uint64_t count = EdgeCases::CaseCount(level, operation);
    EdgeCases source(level, operation, 0x5EED'0100 + static_cast<int>(level));
    // The stride is the count divided by kPerSource, rounded up, so a sample never exceeds
    // 150,000: 400,000 cases give stride 3 and 133,334 kept.
    const std::vector<OperationCase> sample = Sample(source, (count + kPerSource - 1) / kPerSource);
    cases.insert(cases.end(), sample.begin(), sample.end());
  }
  UniformCases uniform(0x5EED'0200, {operation});
  // Each result is dereferenced unchecked, so this relies on the source yielding a case at every
  // call.
  for (int i = 0; i < 250'000; ++i) cases.push_back(*uniform.Next());
  return cases;
}

// fma cases whose addend nearly cancels the product: where one rounding and two differ.
std::vector<OperationCase> CancellingFmaCases(int count) {
  EdgeRandom random(0x5EED'0300);
  std::vector<OperationCase> cases;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t a = DrawEdgeOperand(random);
    const std::uint32_t b = DrawEdgeOperand(random);
    // The product is rounded to a float here, so its negation leaves the rounding error behind.
    // With a and b both 1 + 2^-23 the float is 1 + 2^-22, and adding its negation to the exact
    // product leaves 2^-46, where a product rounded first would give 0.
    const float product = std::bit_cast<float>(a) * std::bit_cast<float>(b);
    // The xor shifts the addend off the exact negation in its low bits, so that not every case
    // cancels alike.
    const std::uint32_t c = std::bit_cast<std::uint32_t>(-product) ^ random.Below(8);
    cases.push_back({Operation::kFma, {a, b, c}});
  }
  return cases;
}

std::string Describe(const ExpectedResult& result) {
  // From an eight-digit word substr(6) keeps the last two digits, enough for the eight flag bits.
  return (result.pattern ? FormatHexWord(*result.pattern) : std::string("nothing")) + " " +
         FormatHexWord(result.flags).substr(6);
}

// The flags the oracle raised, over all cases and modes.
std::uint8_t CompareWithOracle(const std::vector<OperationCase>& cases) {
  test_support::OperationOracle oracle;
  std::uint8_t seen = 0;
  int mismatches = 0;
  for (const OperationCase& test_case : cases) {
    for (const Rounding rounding : kRoundings) {
      for (const Tininess tininess : kTininesses) {
        const ExpectedResult expected = oracle.Expected(test_case, rounding, tininess);
        const ExpectedResult model =
            ExpectedOperation(test_case, Reading::kIeee, rounding, {.tininess = tininess});
        // Collected from the oracle and not from the model, so the callers' checks on coverage do
        // not depend on the code under test.
        seen |= expected.flags;
        // The count rises only on a mismatch and goes on past 20, where the printing stops, so the
        // total below is complete.
        if (model != expected && ++mismatches <= 20) {
          ADD_FAILURE() << FormatOperationLine(test_case) << " " << RoundingName(rounding) << " "
                        << TininessName(tininess) << ": model " << Describe(model) << ", oracle "
                        << Describe(expected);
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << cases.size() << " cases";
  return seen;
}

// Checks the oracle itself against the table, without the model. The expected columns are indexed
// by position in kRoundings and must follow its order. Both tininess settings share one column, so
// a case whose flags depend on tininess cannot be in the table.
TEST(OperationOracle, AgreesWithCornerCases) {
  test_support::OperationOracle oracle;
  for (const test_support::CornerCase& c : test_support::kCornerCases) {
    SCOPED_TRACE(c.name);
    const OperationCase test_case = *ParseOperationLine(c.line);
    for (std::size_t mode = 0; mode < kRoundings.size(); ++mode) {
      for (const Tininess tininess : kTininesses) {
        EXPECT_EQ(Describe(oracle.Expected(test_case, kRoundings[mode], tininess)),
                  Describe(c.expected[mode]))
            << RoundingName(kRoundings[mode]);
      }
    }
  }
}

// Carries no state; it exists so that the suite below can run the test once per operation.
class AgreesWithOracle : public testing::TestWithParam<Operation> {};

TEST_P(AgreesWithOracle, EdgeAndUniformCases) {
  const std::uint8_t seen = CompareWithOracle(CasesFor(GetParam()));
  // The samples reach invalid operands wherever floats are read, and inexact results
  // wherever the result is rounded.
  const OperationInfo& info = InfoOf(GetParam());
  // Without this a sample that never reached an invalid operand would pass unnoticed.
  if (info.operands == ValueKind::kBinary32) {
    EXPECT_NE(seen & kFlagInvalid, 0);
  }
  // Comparisons, min and max do not round, a remainder is exact, and nearbyint rounds without
  // signalling.
  const bool rounds = info.result != ValueKind::kBoolean && GetParam() != Operation::kMin &&
                      GetParam() != Operation::kMax && GetParam() != Operation::kRem &&
                      GetParam() != Operation::kNearbyint;
  // Holds both ways: inexact must turn up where results are rounded and must be absent everywhere
  // else.
  EXPECT_EQ((seen & kFlagInexact) != 0, rounds);
  if (GetParam() == Operation::kFma) {
    // Compared with the full mask, as a test against zero would be content with just one of the
    // two flags.
    EXPECT_EQ(seen & (kFlagUnderflow | kFlagOverflow), kFlagUnderflow | kFlagOverflow);
  }
}

std::vector<Operation> OperationsBeyondArithmetic() {
  std::vector<Operation> operations;
  for (const OperationInfo& info : kOperations) {
    // Operations with a symbol in the table are left out; a new entry without one joins the suite
    // by itself.
    if (info.symbol == '\0') operations.push_back(info.operation);
  }
  return operations;
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, AgreesWithOracle,
                         testing::ValuesIn(OperationsBeyondArithmetic()),
                         [](const testing::TestParamInfo<Operation>& param) {
                           // GoogleTest accepts only letters, digits and underscores here, and the
                           // names must be unique.
                           return std::string(InfoOf(param.param).name);
                         });

// f2i and f2u of a platform whose conversions are not exact: the oracle's results and flags
// without inexact, in every mode.
TEST(ConversionsNotExact, AgreeWithOracle) {
  test_support::OperationOracle oracle;
  const Platform not_exact{.exact_conversions = false};
  for (const Operation operation : {Operation::kF2i, Operation::kF2u}) {
    SCOPED_TRACE(InfoOf(operation).name);
    int mismatches = 0;
    std::uint8_t seen = 0;
    for (const OperationCase& test_case : CasesFor(operation)) {
      for (const Rounding rounding : kRoundings) {
        // One tininess setting is enough, because the oracle's conversions to integer ignore it.
        ExpectedResult expected = oracle.Expected(test_case, rounding, Tininess::kAfterRounding);
        // The complement is computed as an int, and the cast brings it back to eight bits. The
        // pattern is left alone, so values must still match in full.
        expected.flags &= static_cast<std::uint8_t>(~kFlagInexact);
        seen |= expected.flags;
        const ExpectedResult model =
            ExpectedOperation(test_case, Reading::kIeee, rounding, not_exact);
        if (model != expected && ++mismatches <= 20) {
          ADD_FAILURE() << FormatOperationLine(test_case) << " " << RoundingName(rounding)
                        << ": model " << Describe(model) << ", oracle " << Describe(expected);
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
    // Equality shows both that invalid was reached and that no other flag remained.
    EXPECT_EQ(seen, kFlagInvalid);
  }
}

TEST(FusedMultiplyAdd, AgreesWithOracleNearCancellation) {
  const std::uint8_t seen = CompareWithOracle(CancellingFmaCases(100'000));
  // Underflow shows that the cancellation went deep enough to leave tiny inexact results.
  EXPECT_EQ(seen & (kFlagUnderflow | kFlagInexact), kFlagUnderflow | kFlagInexact);
}

}  // namespace
}  // namespace fpw
