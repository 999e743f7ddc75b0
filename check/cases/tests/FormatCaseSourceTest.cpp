/*
 * Checks the parsing of operation lists and both ways of making cases from them. Parsed lists are
 * compared with whole expected cases, the exhaustive source is run through to its end, and the
 * random source is judged by which bits and formats turn up. Seeds are fixed, so each run sees the
 * same draws.
 */
#include <gtest/gtest.h>

#include <set>

#include "check/cases/FormatCaseSource.h"

namespace fpw {
namespace {

// Operands left out are zero, which is how parsed operations must come back for the comparisons
// below to hold. Outside conversions `to` repeats `format`.
FormatCase Case(FormatOperation operation, Format format, Format to,
                std::array<std::uint64_t, 3> operands = {}) {
  return {operation, format, to, operands};
}

TEST(FormatOperationsOf, SymbolsNamesAndConversions) {
  std::string error;
  EXPECT_EQ(
      FormatOperationsOf("+/", Format::kBf16, error),
      (std::vector<FormatCase>{Case(FormatOperation::kAdd, Format::kBf16, Format::kBf16),
                               Case(FormatOperation::kDivide, Format::kBf16, Format::kBf16)}));
  // The f64 given applies to sqrt and f2i only, while the conversion keeps the f16 from its own
  // name.
  EXPECT_EQ(
      FormatOperationsOf("sqrt,f2i64,f16_to_e5m2", Format::kF64, error),
      (std::vector<FormatCase>{Case(FormatOperation::kSqrt, Format::kF64, Format::kF64),
                               Case(FormatOperation::kF2i64, Format::kF64, Format::kF64),
                               Case(FormatOperation::kConvert, Format::kF16, Format::kE5m2)}));
  // Conversions are accepted although the given format has 8 bits, and FROM need not be that
  // format.
  EXPECT_EQ(FormatOperationsOf("e5m2_to_e4m3", Format::kE4m3, error)->size(), 1u);
  // The trailing comma leaves an empty last name, which is refused.
  EXPECT_FALSE(FormatOperationsOf("sqrt,", Format::kF16, error));
  EXPECT_FALSE(FormatOperationsOf("f2i", Format::kE4m3, error));
  EXPECT_EQ(error, "e4m3 has conversions only (FROM_to_TO), not 'f2i'");
}

// Every pattern once, in increasing order, operation after operation, and then the end.
TEST(FormatCaseSource, ExhaustiveMakesEveryPatternInOrder) {
  const std::vector<FormatCase> operations = {
      Case(FormatOperation::kConvert, Format::kE4m3, Format::kF16),
      Case(FormatOperation::kSqrt, Format::kF16, Format::kF16)};
  // An e4m3 operand has 8 bits and an f16 operand 16, so the count is 2^8 + 2^16 = 65,792.
  ASSERT_EQ(FormatCaseSource::ExhaustiveCount(operations), 256u + 65536u);
  FormatCaseSource source(operations, CaseGenerator::kExhaustive, 1);
  for (std::uint64_t i = 0; i < 256 + 65536; ++i) {
    const std::optional<FormatCase> test_case = source.Next();
    ASSERT_TRUE(test_case);
    ASSERT_EQ(test_case->operation, i < 256 ? FormatOperation::kConvert : FormatOperation::kSqrt);
    // At i = 256 the operation changes and the pattern starts again at 0, so sqrt's last operand
    // is 65,535, at i = 65,791.
    ASSERT_EQ(test_case->operands[0], i < 256 ? i : i - 256);
  }
  EXPECT_FALSE(source.Next());
  // Two f16 operands need 32 bits, over the limit of 16. So does the one operand of i2f, a 32-bit
  // integer whatever the format.
  EXPECT_FALSE(
      FormatCaseSource::ExhaustiveCount({Case(FormatOperation::kAdd, Format::kF16, Format::kF16)}));
  EXPECT_FALSE(
      FormatCaseSource::ExhaustiveCount({Case(FormatOperation::kI2f, Format::kF16, Format::kF16)}));
}

// Operands as wide as their kind (a format's width, or 32 and 64 for integers), every
// bit of them drawn, and every operation drawn.
TEST(FormatCaseSource, UniformOperandsFillTheirWidth) {
  struct Row {
    FormatCase operation;
    std::uint64_t all_ones;
  };
  const Row rows[] = {
      {Case(FormatOperation::kFma, Format::kF16, Format::kF16), 0xFFFF},
      {Case(FormatOperation::kAdd, Format::kF64, Format::kF64), ~std::uint64_t{0}},
      {Case(FormatOperation::kI2f, Format::kBf16, Format::kBf16), 0xFFFFFFFF},
      {Case(FormatOperation::kConvert, Format::kE5m2, Format::kF64), 0xFF},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.operation.operation));
    FormatCaseSource source({row.operation}, CaseGenerator::kUniform, 7);
    // Gathers each bit seen set in an operand. A fair bit would stay 0 through 200 draws with a
    // chance of 2^-200, so a gap in the result means the mask is too narrow.
    std::uint64_t seen = 0;
    for (int i = 0; i < 200; ++i) {
      const FormatCase test_case = *source.Next();
      for (const std::uint64_t operand : test_case.operands) {
        // No bit may lie above the operand's width. Operands the operation does not take are
        // checked too, and zeros there add nothing to `seen`.
        ASSERT_EQ(operand & ~row.all_ones, 0u);
        seen |= operand;
      }
    }
    EXPECT_EQ(seen, row.all_ones);
  }
  // The two operations differ in format, f16 and f64, so the formats seen tell whether both were
  // drawn. Fifty fair picks would all agree with a chance of 2^-49.
  FormatCaseSource both({rows[0].operation, rows[1].operation}, CaseGenerator::kUniform, 7);
  std::set<Format> formats;
  for (int i = 0; i < 50; ++i) formats.insert(both.Next()->format);
  EXPECT_EQ(formats.size(), 2u);
}

}  // namespace
}  // namespace fpw
