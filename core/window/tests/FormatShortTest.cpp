#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <limits>
#include <locale>
#include <string>

#include "core/window/FormatShort.h"

namespace fpw {
namespace {

struct FormatCase {
  double x;
  const char* text;
};

// The default operands of the window: patterns 18360000 and 1C120000.
constexpr double kDefaultA = 0x1.6cp-79;
constexpr double kDefaultB = 0x1.24p-71;
constexpr double kLargestOperand = 0x1.fffffep128;

template <std::size_t N>
void ExpectTexts(const FormatCase (&cases)[N]) {
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x = " << std::hexfloat << c.x);
    EXPECT_EQ(FormatShort(c.x), c.text);
    char text[kFormatShortMaxLength];
    EXPECT_EQ(std::string(text, FormatShortInto(c.x, text)), c.text);
  }
}

// No point, no cut: zero of either sign, whole numbers however long, and fractions that
// lie beyond the fifteen digits.
TEST(FormatShort, WholeNumbersStayWhole) {
  constexpr FormatCase kCases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {-1, "-1"},
      {2000, "2000"},
      {1234567, "1234567"},
      {16777217, "16777217"},
      {0x1p49, "562949953421312"},
      {-0x1p49, "-562949953421312"},
      {123456789012345.6, "123456789012346"},
  };
  ExpectTexts(kCases);
}

TEST(FormatShort, ShortTextsStayAsTheyAre) {
  constexpr FormatCase kCases[] = {
      {0.5, "0.5"}, {-0.5, "-0.5"}, {9.5, "9.5"}, {10.25, "10.25"}, {1.5e-5, "1.5E-05"},
  };
  ExpectTexts(kCases);
}

TEST(FormatShort, CutNotRounded) {
  constexpr FormatCase kCases[] = {
      {3.14159274101257, "3.1415"}, {-3.14159265358979, "-3.1415"}, {1.0 / 3, "0.3333"},
      {2.0 / 3, "0.6666"},          {-2.0 / 3, "-0.6666"},          {99999.95, "99999"},
      {999999.5, "999999"},         {1.234567e-5, "1.23456E-05"},
  };
  ExpectTexts(kCases);
}

TEST(FormatShort, ZerosLeftByTheCutStay) {
  constexpr FormatCase kCases[] = {
      {0.100000001490116, "0.1000"},
      {1.00000001, "1.0000"},
      {0.000123456789, "0.0001"},
      {0.00486943493150685, "0.0048"},
  };
  ExpectTexts(kCases);
}

// Up to four integer digits keep six characters, five and six keep the integer digits
// alone (never a trailing point), seven and more become six digits times a power of ten.
TEST(FormatShort, IntegerDigitsChooseTheCut) {
  constexpr FormatCase kCases[] = {
      {1234.56789, "1234.5"},          {-1234.56789, "-1234.5"},
      {12345.6789, "12345"},           {-12345.6789, "-12345"},
      {123456.789, "123456"},          {-123456.789, "-123456"},
      {1234567.89, "123456E+1"},       {-1234567.89, "-123456E+1"},
      {12345678.9, "123456E+2"},       {1234567890123.456, "123456E+7"},
      {12345678901234.5, "123456E+8"}, {-12345678901234.5, "-123456E+8"},
  };
  ExpectTexts(kCases);
}

TEST(FormatShort, ScientificKeepsFiveDecimals) {
  constexpr FormatCase kCases[] = {
      {0x1p50, "1.12589E+15"},  {-0x1p50, "-1.12589E+15"},   {1e15, "1E+15"},
      {1e-5, "1E-05"},          {1.23456e-5, "1.23456E-05"}, {0x1p-127, "5.87747E-39"},
      {0x1p128, "3.40282E+38"},
  };
  ExpectTexts(kCases);
}

// The rounding to fifteen digits carries into a new decimal exponent, and so across the
// boundary between plain and scientific notation.
TEST(FormatShort, RoundingCarryMovesTheNotation) {
  constexpr FormatCase kCases[] = {
      {999999999999999.9, "1E+15"},
      {9.999999999999997e-5, "0.0001"},
  };
  ExpectTexts(kCases);
}

TEST(FormatShort, ExtremeResultsAndDefaultOperands) {
  constexpr FormatCase kCases[] = {
      {0x1p-127 / kLargestOperand, "8.63616E-78"},
      {kLargestOperand * kLargestOperand, "4.63168E+77"},
      {kDefaultA, "2.35229E-24"},
      {kDefaultB, "4.83073E-22"},
      {kDefaultA + kDefaultB, "4.85425E-22"},
      {kDefaultA - kDefaultB, "-4.80721E-22"},
      {kDefaultA * kDefaultB, "1.13633E-45"},
      {kDefaultA / kDefaultB, "0.0048"},
  };
  ExpectTexts(kCases);
}

TEST(FormatShort, InfinityAndNanGiveReadableText) {
  EXPECT_EQ(FormatShort(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(FormatShort(-std::numeric_limits<double>::infinity()), "-inf");
  EXPECT_EQ(FormatShort(std::numeric_limits<double>::quiet_NaN()), "nan");
  EXPECT_EQ(FormatShort(-std::numeric_limits<double>::quiet_NaN()), "-nan");
}

void ExpectPointTexts() {
  EXPECT_EQ(FormatShort(1234.56789), "1234.5");
  EXPECT_EQ(FormatShort(-0.5), "-0.5");
  EXPECT_EQ(FormatShort(0x1p50), "1.12589E+15");
  EXPECT_EQ(FormatShort(1234567.89), "123456E+1");
}

struct CommaPunctuation : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(FormatShort, IgnoresGlobalCppLocale) {
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation));
  ExpectPointTexts();
  std::locale::global(previous);
}

// scripts/install-deps.sh generates de_DE.UTF-8, so that this test runs everywhere the
// suite does instead of passing for want of a locale.
TEST(FormatShort, IgnoresCLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "no de_DE.UTF-8 locale; scripts/install-deps.sh generates it";
  EXPECT_EQ(std::string(std::localeconv()->decimal_point), ",");
  ExpectPointTexts();
  std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
}  // namespace fpw
