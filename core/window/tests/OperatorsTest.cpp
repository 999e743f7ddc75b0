/*
 * Checks the operator codes of the window: the symbol shown for a code, and the result of applying
 * it to two operands. Operands are given as 32-bit patterns and pass through DecodedValue first,
 * so the expected results rest on the decoder's normalised reading. ApplyOperator writes through a
 * reference, so each test chooses the starting result with care to tell a written value from an
 * untouched one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string_view>

#include "core/window/Operators.h"
#include "testing/DecodeChain.h"

namespace fpw {
namespace {

using test_support::DecodedValue;

struct SymbolCase {
  std::int16_t code;
  std::string_view symbol;
};

constexpr SymbolCase kSymbolCases[] = {
    {0, "+"}, {1, "-"}, {2, "*"}, {3, "/"}, {-1, "-1"}, {4, "-1"}, {INT16_MIN, "-1"},
};

TEST(OperatorSymbol, FourSymbolsThenMinusOne) {
  for (const SymbolCase& c : kSymbolCases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(OperatorSymbol(c.code), c.symbol);
  }
}

struct OperatorCase {
  const char* name;
  std::uint32_t a;
  std::uint32_t b;
  std::int16_t code;
  double result;
};

// The four results of the window's default operands 1.421875 x 2^-79 and 1.140625 x 2^-71.
const double kDefaultQuotient = std::ldexp(91.0 / 73.0, -8);

// An all-zero pattern decodes to 2^-127, so dividing 1 by it gives a finite 2^127. The default
// quotient is (91/64) / (73/64) x 2^(-79 + 71).
const OperatorCase kOperatorCases[] = {
    {"a is the left operand of -", 0x3F800000u, 0x40000000u, kOpSubtract, -1},
    {"a is the left operand of /", 0x3F800000u, 0x40000000u, kOpDivide, 0.5},
    // Single precision would round 2^24 + 1 to 2^24.
    {"no rounding to single precision", 0x4B800000u, 0x3F800000u, kOpAdd, 16777217},
    {"equal operands subtract to zero", 0x40490FDBu, 0x40490FDBu, kOpSubtract, 0},
    {"opposite operands add to zero", 0x40490FDBu, 0xC0490FDBu, kOpAdd, 0},
    {"default sum", 0x18360000u, 0x1C120000u, kOpAdd, 1.14617919921875 * 0x1p-71},
    {"default difference", 0x18360000u, 0x1C120000u, kOpSubtract, -1.13507080078125 * 0x1p-71},
    {"default product", 0x18360000u, 0x1C120000u, kOpMultiply, 1.621826171875 * 0x1p-150},
    {"default quotient", 0x18360000u, 0x1C120000u, kOpDivide, kDefaultQuotient},
    {"all-zero pattern as divisor", 0x3F800000u, 0x00000000u, kOpDivide, 0x1p127},
    // (2 - 2^-23)^2 = 4 - 2^-21 + 2^-46 needs 48 bits: exact in double.
    {"largest operand squared", 0x7FFFFFFFu, 0x7FFFFFFFu, kOpMultiply,
     (4 - 0x1p-21 + 0x1p-46) * 0x1p256},
};

TEST(ApplyOperator, UnroundedDoubleResults) {
  for (const OperatorCase& c : kOperatorCases) {
    SCOPED_TRACE(c.name);
    // No case expects 42, so an operator that writes nothing fails the comparison.
    double result = 42;
    ApplyOperator(c.code, DecodedValue(c.a), DecodedValue(c.b), result);
    EXPECT_EQ(result, c.result);
    // EXPECT_EQ takes -0 and +0 as equal, so the sign of a zero needs its own check.
    EXPECT_FALSE(std::signbit(result) && result == 0) << "a zero result is +0";
  }
}

// The smallest quotient is rounded; its exact value lies beyond double precision.
TEST(ApplyOperator, SmallestQuotientIsFiniteAndNonzero) {
  double result = 0;
  ApplyOperator(kOpDivide, DecodedValue(0x00000000u), DecodedValue(0x7FFFFFFFu), result);
  EXPECT_NEAR(result, 8.63616906985023e-78, 1e-91);
  EXPECT_GT(result, 0);
  EXPECT_TRUE(std::isnormal(result));
}

TEST(ApplyOperator, OtherCodesKeepResult) {
  for (const std::int16_t code : {std::int16_t{-1}, std::int16_t{4}, std::int16_t{INT16_MAX}}) {
    SCOPED_TRACE(code);
    // No operator gives 0 or 2.5 for the operands 1 and 2, and the nonzero start also catches a
    // result reset to zero.
    for (const double before : {0.0, 2.5}) {
      double result = before;
      ApplyOperator(code, 1, 2, result);
      EXPECT_EQ(result, before);
    }
  }
}

}  // namespace
}  // namespace fpw
