/*
 * Checks the format model against MPFR on random and exhaustive cases. A table row names an
 * operation and its formats; the random test draws operands for it and runs them in the listed
 * rounding modes under both tininess rules, while the exhaustive tests walk through the 16-bit or
 * 8-bit patterns. Comparisons with MPFR go through Agrees, which asks FormatMpfr first and the
 * model second and reports a difference with the text of the case. A test counts its differences
 * and stops after a few, so one broken rule does not flood the log.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "core/formats/FormatCaseText.h"
#include "core/formats/FormatModel.h"
#include "core/formats/tests/FormatMpfr.h"

namespace fpw {
namespace {

using test_support::FormatMpfr;

// Mostly random bits of the format; an edge of the format, a neighbour of the first operand,
// or a number up to 2^70, often enough that overflow, the subnormals, cancellation, exact
// results and the ends of the integers are met in every mode.
std::uint64_t Operand(std::mt19937_64& random, Format format, std::uint64_t first) {
  const FormatLayout f = LayoutOf(format);
  const std::uint64_t mask = f.sign | f.magnitude_mask;
  const std::array<std::uint64_t, 9> edges = {0,
                                              1,
                                              f.fraction_mask,
                                              f.fraction_mask + 1,
                                              f.largest_finite,
                                              f.largest_finite - 1,
                                              std::uint64_t(f.bias) << f.fraction_bits,
                                              f.infinity,
                                              f.fraction_mask >> 1};
  // One draw makes the choices: the low three bits pick the kind of operand, bit 62 its sign where
  // a sign is added, and the bits from 8 up an index, an offset or a fraction.
  const std::uint64_t draw = random();
  const std::uint64_t sign = (draw >> 62 & 1) != 0 ? f.sign : 0;
  switch (draw % 8) {
    case 0:
      return sign | edges[(draw >> 8) % edges.size()];
    case 1:
      // Reaches from 8 below the first operand to 7 above it, across binades and into the
      // infinity: 7C00 with offset 7 gives 7BFF. Where first is 0 the low end wraps, and the mask
      // cuts it back to the format's width.
      return (first + (draw >> 8) % 16 - 8) & mask;
    case 2:  // the first operand's binade
      // Keeps the sign and upper exponent bits of first and mixes in fraction bits plus the lowest
      // exponent bit, so that a subtraction can cancel leading digits. When first is 0, as for the
      // first operand itself, this gives zero, subnormals or the lowest normal binade.
      return ((first & ~f.fraction_mask) ^ (draw >> 8 & (f.fraction_mask << 1 | 1))) & mask;
    case 3:  // from 1/2 up to 2^70, where conversions to integers round and overflow
      // The exponent field is bias - 1 plus 0 to 71. Binary16 does not go that high, so the mask
      // wraps the field: 14 + 71 = 85 becomes 85 mod 32 = 21, the binade of 2^6.
      return sign |
             (std::uint64_t(f.bias - 1 + static_cast<int>((draw >> 8) % 72)) << f.fraction_bits &
              f.magnitude_mask) |
             (draw >> 16 & f.fraction_mask);
    default:
      return (draw >> 1) & mask;
  }
}

struct OracleRow {
  Format format;
  FormatOperation operation;
  Format to;
  int cases;  // per mode and tininess
};

// clang-format off
constexpr OracleRow kOracleRows[] = {
    {Format::kF16,  FormatOperation::kAdd,      Format::kF16,  12000},
    {Format::kF16,  FormatOperation::kSubtract, Format::kF16,  4000},
    {Format::kF16,  FormatOperation::kMultiply, Format::kF16,  12000},
    {Format::kF16,  FormatOperation::kDivide,   Format::kF16,  12000},
    {Format::kF16,  FormatOperation::kFma,      Format::kF16,  12000},
    {Format::kF16,  FormatOperation::kRem,      Format::kF16,  4000},
    {Format::kF16,  FormatOperation::kI2f,      Format::kF16,  4000},
    {Format::kF16,  FormatOperation::kU642f,    Format::kF16,  4000},
    {Format::kBf16, FormatOperation::kAdd,      Format::kBf16, 12000},
    {Format::kBf16, FormatOperation::kMultiply, Format::kBf16, 12000},
    {Format::kBf16, FormatOperation::kDivide,   Format::kBf16, 12000},
    {Format::kBf16, FormatOperation::kSqrt,     Format::kBf16, 12000},
    {Format::kBf16, FormatOperation::kFma,      Format::kBf16, 12000},
    {Format::kBf16, FormatOperation::kRem,      Format::kBf16, 4000},
    {Format::kBf16, FormatOperation::kU2f,      Format::kBf16, 4000},
    {Format::kF32,  FormatOperation::kFma,      Format::kF32,  8000},
    {Format::kF32,  FormatOperation::kI642f,    Format::kF32,  4000},
    {Format::kF64,  FormatOperation::kAdd,      Format::kF64,  12000},
    {Format::kF64,  FormatOperation::kSubtract, Format::kF64,  4000},
    {Format::kF64,  FormatOperation::kMultiply, Format::kF64,  12000},
    {Format::kF64,  FormatOperation::kDivide,   Format::kF64,  12000},
    {Format::kF64,  FormatOperation::kSqrt,     Format::kF64,  12000},
    {Format::kF64,  FormatOperation::kFma,      Format::kF64,  12000},
    {Format::kF64,  FormatOperation::kRem,      Format::kF64,  4000},
    {Format::kF64,  FormatOperation::kI2f,      Format::kF64,  2000},
    {Format::kF64,  FormatOperation::kI642f,    Format::kF64,  4000},
    {Format::kF64,  FormatOperation::kU642f,    Format::kF64,  4000},
    {Format::kF16,  FormatOperation::kRint,     Format::kF16,  4000},
    {Format::kF16,  FormatOperation::kNearbyint, Format::kF16, 2000},
    {Format::kF16,  FormatOperation::kF2i,      Format::kF16,  4000},
    {Format::kF16,  FormatOperation::kF2u64,    Format::kF16,  4000},
    {Format::kBf16, FormatOperation::kRint,     Format::kBf16, 4000},
    {Format::kBf16, FormatOperation::kF2u,      Format::kBf16, 4000},
    {Format::kF64,  FormatOperation::kRint,     Format::kF64,  4000},
    {Format::kF64,  FormatOperation::kF2i,      Format::kF64,  4000},
    {Format::kF64,  FormatOperation::kF2u,      Format::kF64,  4000},
    {Format::kF64,  FormatOperation::kF2i64,    Format::kF64,  4000},
    {Format::kF64,  FormatOperation::kF2u64,    Format::kF64,  4000},
    {Format::kF16,  FormatOperation::kMin,      Format::kF16,  1000},
    {Format::kF64,  FormatOperation::kMax,      Format::kF64,  1000},
    {Format::kF16,  FormatOperation::kLt,       Format::kF16,  1000},
    {Format::kBf16, FormatOperation::kLe,       Format::kBf16, 1000},
    {Format::kF64,  FormatOperation::kEq,       Format::kF64,  1000},
    {Format::kF64,  FormatOperation::kLeQuiet,  Format::kF64,  1000},
    {Format::kF32,  FormatOperation::kConvert,  Format::kF16,  12000},
    {Format::kF32,  FormatOperation::kConvert,  Format::kBf16, 12000},
    {Format::kF64,  FormatOperation::kConvert,  Format::kF32,  12000},
    {Format::kF64,  FormatOperation::kConvert,  Format::kF16,  12000},
    {Format::kF64,  FormatOperation::kConvert,  Format::kBf16, 12000},
    {Format::kF16,  FormatOperation::kConvert,  Format::kBf16, 12000},
    {Format::kBf16, FormatOperation::kConvert,  Format::kF16,  12000},
    {Format::kF16,  FormatOperation::kConvert,  Format::kF64,  4000},
    {Format::kBf16, FormatOperation::kConvert,  Format::kF32,  4000},
    {Format::kF32,  FormatOperation::kConvert,  Format::kE4m3, 12000},
    {Format::kF32,  FormatOperation::kConvert,  Format::kE5m2, 12000},
    {Format::kBf16, FormatOperation::kConvert,  Format::kE4m3, 8000},
    {Format::kF64,  FormatOperation::kConvert,  Format::kE5m2, 8000},
};
// clang-format on

std::string RowName(const OracleRow& row) {
  // Serves both as the test's name and as the seed of its random numbers, so it must be unique:
  // two rows that differ in their number of cases alone would clash.
  std::string name = std::string(InfoOf(row.format).name) + "_";
  if (row.operation == FormatOperation::kConvert)
    return name + "to_" + std::string(InfoOf(row.to).name);
  return name + std::string(InfoOf(row.operation).name);
}

std::string Describe(const FormatCase& test_case, Rounding rounding, Tininess tininess,
                     bool saturate) {
  return FormatCaseLine(test_case) + " " + std::string(RoundingName(rounding)) + " " +
         std::string(TininessName(tininess)) + (saturate ? " saturating" : "");
}

// Compares the model with MPFR on one case; false, with a failure, where they differ.
bool Agrees(FormatMpfr& mpfr, const FormatCase& test_case, Rounding rounding, Tininess tininess,
            bool saturate) {
  // Apart from tininess the platform keeps its defaults, and these have to match the rules
  // FormatMpfr follows, such as the nearest end for an integer out of range.
  Platform platform;
  platform.tininess = tininess;
  const std::optional<WideResult> want = mpfr.Expected(test_case, rounding, tininess, saturate);
  // No oracle result, as for a NaN operand, counts as agreement. An operation without a case in
  // Expected would therefore pass here without being compared.
  if (!want) return true;
  const std::optional<WideResult> got = ExpectedInFormat(test_case, rounding, platform, saturate);
  if (got == want) return true;
  // The flags are widened to int so that they print as numbers, not characters. A model without a
  // result shows pattern 0 and flags ffffffff, which is -1 in hex.
  ADD_FAILURE() << Describe(test_case, rounding, tininess, saturate) << ": MPFR " << std::hex
                << want->pattern << "/" << int{want->flags} << ", model "
                << (got ? got->pattern : 0) << "/" << (got ? int{got->flags} : -1);
  return false;
}

class FormatOracle : public testing::TestWithParam<OracleRow> {};

TEST_P(FormatOracle, EveryModeAndTininessAgreesWithMpfr) {
  const OracleRow& row = GetParam();
  FormatMpfr mpfr;
  // Seeding from the row's name gives the row the same cases on each run with one standard
  // library, and adding or moving other rows does not change them.
  std::mt19937_64 random(std::hash<std::string>{}(RowName(row)));
  const FormatOperationInfo& info = InfoOf(row.operation);
  int failures = 0;
  for (const Rounding rounding : kRoundings) {
    for (const Tininess tininess : {Tininess::kAfterRounding, Tininess::kBeforeRounding}) {
      for (int i = 0; i < row.cases && failures < 5; ++i) {
        FormatCase test_case{row.operation, row.format, row.to, {}};
        if (info.operands == FormatValue::kFloat) {
          const std::uint64_t a = Operand(random, row.format, 0);
          // The braces fix the order of the draws from left to right, which keeps the sequence
          // reproducible. Both later operands take a as first, so they can land beside it.
          test_case.operands = {a, Operand(random, row.format, a), Operand(random, row.format, a)};
          for (int k = info.operand_count; k < 3; ++k)
            test_case.operands[static_cast<std::size_t>(k)] = 0;
        } else {
          // The shift by 0 to 63 spreads the integers over many sizes; unshifted, half of the
          // draws would have the top bit set and small numbers would hardly occur.
          const std::uint64_t bits = random() >> (random() % 64);
          test_case.operands[0] =
              info.operands == FormatValue::kInt32 || info.operands == FormatValue::kUint32
                  ? bits & 0xFFFFFFFFu
                  : bits;
        }
        const bool saturate = InfoOf(row.to).eight_bit && i % 2 == 1;
        if (!Agrees(mpfr, test_case, rounding, tininess, saturate)) ++failures;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatOracle, testing::ValuesIn(kOracleRows),
                         [](const testing::TestParamInfo<OracleRow>& row) {
                           return RowName(row.param);
                         });

// Every binary16 square root in every mode.
TEST(FormatOracleExhaustive, EveryBinary16SquareRoot) {
  FormatMpfr mpfr;
  int failures = 0;
  for (const Rounding rounding : kRoundings) {
    // The counter is wider than the pattern so that it can pass FFFF; a 16-bit one would wrap to 0
    // and the loop would not end.
    for (std::uint64_t a = 0; a <= 0xFFFF && failures < 5; ++a) {
      // One tininess rule is enough: the smallest nonzero root, that of 0001 = 2^-24, is 2^-12,
      // above the smallest normal 2^-14, so no inexact root is tiny.
      if (!Agrees(mpfr, {FormatOperation::kSqrt, Format::kF16, Format::kF16, {a, 0, 0}}, rounding,
                  Tininess::kAfterRounding, false)) {
        ++failures;
      }
    }
  }
}

// Every 8-bit pattern converts exactly to binary32, binary16 and bfloat16 and back to itself;
// every binary16 converts to each 8-bit format as MPFR rounds it, saturating or not.
TEST(FormatOracleExhaustive, EightBitConversions) {
  FormatMpfr mpfr;
  int failures = 0;
  for (const Format small : {Format::kE4m3, Format::kE5m2}) {
    const FormatLayout f = LayoutOf(small);
    for (const Format wide : {Format::kF32, Format::kF16, Format::kBf16}) {
      for (std::uint64_t a = 0; a <= 0xFF && failures < 5; ++a) {
        const FormatCase out{FormatOperation::kConvert, small, wide, {a, 0, 0}};
        if (!Agrees(mpfr, out, Rounding::kNearEven, Tininess::kAfterRounding, false)) ++failures;
        const std::optional<WideResult> there = ExpectedInFormat(out, Rounding::kNearEven, {});
        ASSERT_TRUE(there.has_value());
        EXPECT_EQ(there->flags, 0);
        // An exact value comes back the same in whichever mode is used. kMinMag is a strict
        // choice, because a positive value made even slightly too small on the way out would be
        // cut to the next pattern down.
        const std::optional<WideResult> back =
            ExpectedInFormat({FormatOperation::kConvert, wide, small, {there->pattern, 0, 0}},
                             Rounding::kMinMag, {});
        ASSERT_TRUE(back.has_value());
        // A NaN is expected back as the canonical one and not as its own pattern, so FF in e4m3
        // has to return as 7F.
        const std::uint64_t want = IsNaNIn(f, a) ? f.canonical_nan : a;
        if (back->pattern != want) {
          ++failures;
          ADD_FAILURE() << FormatCaseLine(out) << " back gives " << std::hex << back->pattern;
        }
      }
    }
    for (const Rounding rounding : kRoundings) {
      for (std::uint64_t a = 0; a <= 0xFFFF && failures < 5; ++a) {
        for (const bool saturate : {false, true}) {
          // The tininess rule can stay fixed because MPFR results in the 8-bit formats carry no
          // flags.
          if (!Agrees(mpfr, {FormatOperation::kConvert, Format::kF16, small, {a, 0, 0}}, rounding,
                      Tininess::kAfterRounding, saturate)) {
            ++failures;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace fpw
