#include "core/window/FormatShort.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "core/model/StrictIeee.h"
#include "core/window/LeadingDigits.h"

namespace fpw {
namespace {

constexpr int kSignificantDigits = 15;
// Room for the scientific text of any double, "1.23456789012345e-308".
constexpr std::size_t kScientificBufferSize = 32;
// Decimal exponents written in plain notation; the rest are scientific.
constexpr int kLowestPlainExponent = -4;
constexpr int kHighestPlainExponent = 14;
// Decimals that a scientific text keeps, and what a cut plain text keeps: six characters
// of digits and point, or six integer digits before "E+".
constexpr int kScientificDecimals = 5;
constexpr int kPlainKept = 6;

// The magnitude of a finite, non-zero x rounded to 15 significant digits, to nearest:
// digits[0] stands for 10^exponent, and `count` digits remain once the trailing zeros
// are dropped (at least one).
struct Decimal {
  const char* digits;
  int count;
  int exponent;
};

// `text` holds the scientific text "d.dddddddddddddde+XX" afterwards; the digits point
// into it. A carry of the rounding already shows in the exponent.
Decimal RoundTo15Digits(double x, char (&text)[kScientificBufferSize]) {
  const char* const end = std::to_chars(text, text + kScientificBufferSize, std::fabs(x),
                                        std::chars_format::scientific, kSignificantDigits - 1)
                              .ptr;
  // The first digit moves onto the point, so that all fifteen stand together.
  text[1] = text[0];
  Decimal decimal{text + 1, kSignificantDigits, 0};
  const char* const exponent_sign = text + kSignificantDigits + 2;
  for (const char* c = exponent_sign + 1; c < end; ++c) {
    decimal.exponent = decimal.exponent * 10 + (*c - '0');
  }
  if (*exponent_sign == '-') decimal.exponent = -decimal.exponent;
  while (decimal.count > 1 && decimal.digits[decimal.count - 1] == '0') --decimal.count;
  return decimal;
}

// The first six of the 15 digits, where QuickLeadingDigits has them and the text cuts
// after them: every text but a whole number, which plain exponents from 6 to 14 can give.
// The count says 15, as digits beyond the sixth are not all 0; none beyond it is read.
std::optional<Decimal> QuickLeadingSix(double x, char (&text)[kScientificBufferSize]) {
  constexpr int kShownDigits = 6;
  const std::optional<LeadingDigits> leading = QuickLeadingDigits(x);
  if (!leading ||
      (leading->exponent >= kShownDigits && leading->exponent <= kHighestPlainExponent)) {
    return std::nullopt;
  }
  std::to_chars(text, text + kShownDigits, leading->digits);
  return Decimal{text, kSignificantDigits, leading->exponent};
}

char* Append(char* out, const char* digits, int count) {
  std::memcpy(out, digits, static_cast<std::size_t>(count));
  return out + count;
}

// "d.ddddd" (five decimals at most, none without a point) and "E", the exponent's sign
// and at least two digits of it.
char* WriteScientific(const Decimal& decimal, char* out) {
  *out++ = decimal.digits[0];
  if (decimal.count > 1) {
    *out++ = '.';
    out = Append(out, decimal.digits + 1, std::min(decimal.count - 1, kScientificDecimals));
  }
  *out++ = 'E';
  *out++ = decimal.exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(decimal.exponent);
  if (magnitude < 10) *out++ = '0';
  return std::to_chars(out, out + 4, magnitude).ptr;
}

// A plain number below 1: "0.", the zeros after the point, the digits; six characters.
char* WriteBelowOne(const Decimal& decimal, char* out) {
  char text[kPlainKept] = {'0', '.', '0', '0', '0', '0'};
  const int zeros = -decimal.exponent - 1;
  const int digits = std::min(decimal.count, kPlainKept - 2 - zeros);
  std::memcpy(text + 2 + zeros, decimal.digits, static_cast<std::size_t>(digits));
  return Append(out, text, 2 + zeros + digits);
}

// A plain number of 1 or more. A whole number is written whole, its missing digits filled
// with zeros. With a point, the count of integer digits decides: up to four keep six
// characters of digits and point, five and six keep the integer digits alone, seven or
// more keep six digits followed by "E+" and the count of integer digits dropped.
char* WriteOneOrMore(const Decimal& decimal, char* out) {
  const int integer_digits = decimal.exponent + 1;
  if (decimal.count <= integer_digits) {
    out = Append(out, decimal.digits, decimal.count);
    std::memset(out, '0', static_cast<std::size_t>(integer_digits - decimal.count));
    return out + (integer_digits - decimal.count);
  }
  if (integer_digits <= 4) {
    out = Append(out, decimal.digits, integer_digits);
    *out++ = '.';
    const int decimals = std::min(decimal.count - integer_digits, kPlainKept - 1 - integer_digits);
    return Append(out, decimal.digits + integer_digits, decimals);
  }
  if (integer_digits <= 6) return Append(out, decimal.digits, integer_digits);
  out = Append(out, decimal.digits, kPlainKept);
  *out++ = 'E';
  *out++ = '+';
  // At most 15 integer digits, so the count dropped is one digit, 1..9.
  *out++ = static_cast<char>('0' + (integer_digits - kPlainKept));
  return out;
}

}  // namespace

char* FormatShortInto(double x, char* out) {
  if (x == 0) {
    *out = '0';
    return out + 1;
  }
  if (!std::isfinite(x)) return std::to_chars(out, out + kFormatShortMaxLength, x).ptr;

  // Step 1: 15 significant digits and the decimal exponent; or only the first six, where
  // they come quickly and the text shows no more.
  char scientific[kScientificBufferSize];
  const std::optional<Decimal> leading = QuickLeadingSix(x, scientific);
  const Decimal decimal = leading ? *leading : RoundTo15Digits(x, scientific);
  // Step 2: the sign, then the digits in the notation the exponent calls for, cut.
  if (x < 0) *out++ = '-';
  if (decimal.exponent < kLowestPlainExponent || decimal.exponent > kHighestPlainExponent) {
    return WriteScientific(decimal, out);
  }
  if (decimal.exponent < 0) return WriteBelowOne(decimal, out);
  return WriteOneOrMore(decimal, out);
}

std::string FormatShort(double x) {
  char text[kFormatShortMaxLength];
  return std::string(text, FormatShortInto(x, text));
}

}  // namespace fpw
