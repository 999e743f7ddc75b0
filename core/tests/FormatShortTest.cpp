#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <limits>
#include <locale>
#include <string>

#include "core/FormatShort.h"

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

constexpr FormatCase kFormatCases[] = {
    {0, "0"},
    {1, "1"},
    {-1, "-1"},
    {2000, "2000"},
    // No point: never cut, however long.
    {1234567, "1234567"},
    {16777217, "16777217"},
    {0x1p49, "562949953421312"},
    {123456789012345.6, "123456789012346"},
    // Already short enough.
    {0.5, "0.5"},
    {-0.5, "-0.5"},
    {9.5, "9.5"},
    {10.25, "10.25"},
    // Cut, not rounded.
    {3.14159274101257, "3.1415"},
    {-3.14159265358979, "-3.1415"},
    {1.0 / 3, "0.3333"},
    {2.0 / 3, "0.6666"},
    {-2.0 / 3, "-0.6666"},
    // Zeros left by the cut stay.
    {0.100000001490116, "0.1000"},
    {1.00000001, "1.0000"},
    {0.000123456789, "0.0001"},
    {0.00486943493150685, "0.0048"},
    // Four, five and six integer digits.
    {1234.56789, "1234.5"},
    {-1234.56789, "-1234.5"},
    {12345.6789, "12345"},
    {-12345.6789, "-12345"},
    {99999.95, "99999"},
    {123456.789, "123456"},
    {-123456.789, "-123456"},
    {999999.5, "999999"},
    // Seven and more: six digits times a power of ten.
    {1234567.89, "123456E+1"},
    {-1234567.89, "-123456E+1"},
    {12345678.9, "123456E+2"},
    {1234567890123.456, "123456E+7"},
    {12345678901234.5, "123456E+8"},
    {-12345678901234.5, "-123456E+8"},
    // Scientific base texts: at most five decimals before the exponent.
    {0x1p50, "1.12589E+15"},
    {-0x1p50, "-1.12589E+15"},
    {1e15, "1E+15"},
    {1e-5, "1E-05"},
    {1.5e-5, "1.5E-05"},
    {1.23456e-5, "1.23456E-05"},
    {1.234567e-5, "1.23456E-05"},
    // A carry of the 15-digit rounding moves the decimal exponent across a notation boundary.
    {999999999999999.9, "1E+15"},
    {9.999999999999997e-5, "0.0001"},
    // Extremes of operands and of results.
    {0x1p-127, "5.87747E-39"},
    {0x1p128, "3.40282E+38"},
    {0x1p-127 / kLargestOperand, "8.63616E-78"},
    {kLargestOperand * kLargestOperand, "4.63168E+77"},
    // The default operands and their four results.
    {kDefaultA, "2.35229E-24"},
    {kDefaultB, "4.83073E-22"},
    {kDefaultA + kDefaultB, "4.85425E-22"},
    {kDefaultA - kDefaultB, "-4.80721E-22"},
    {kDefaultA * kDefaultB, "1.13633E-45"},
    {kDefaultA / kDefaultB, "0.0048"},
};

TEST(FormatShort, Cases) {
  for (const FormatCase& c : kFormatCases) {
    SCOPED_TRACE(::testing::Message() << "x = " << std::hexfloat << c.x);
    EXPECT_EQ(FormatShort(c.x), c.text);
  }
}

TEST(FormatShort, InfinityAndNanGiveReadableText) {
  EXPECT_EQ(FormatShort(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(FormatShort(-std::numeric_limits<double>::infinity()), "-inf");
  EXPECT_EQ(FormatShort(std::numeric_limits<double>::quiet_NaN()), "nan");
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

TEST(FormatShort, IgnoresCLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  bool found = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                           "nl_NL.UTF-8", "ru_RU.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr &&
        std::localeconv()->decimal_point == std::string(",")) {
      found = true;
      break;
    }
  }
  if (!found) {
    std::setlocale(LC_ALL, previous.c_str());
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  ExpectPointTexts();
  std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
}  // namespace fpw
