#include "core/FormatShort.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace fpw {
namespace {

constexpr int kSignificantDigits = 15;

// Room for the longest general text of a double with 15 digits, "-1.23456789012345e-308".
constexpr std::size_t kBufferSize = 32;

// The general format with 15 significant digits: plain notation for decimal exponents
// -4..14, else scientific with at least two exponent digits (the letter still lower case).
// Written into `buffer`; returns the length.
std::size_t WriteBaseText(double x, char (&buffer)[kBufferSize]) {
  if (x == 0) {
    buffer[0] = '0';
    return 1;
  }
  const auto [end, ec] = std::to_chars(buffer, buffer + kBufferSize, x, std::chars_format::general,
                                       kSignificantDigits);
  return static_cast<std::size_t>(end - buffer);
}

}  // namespace

std::string FormatShort(double x) {
  // Step 1: the base text, cut in place by step 2 and copied out once.
  char s[kBufferSize];
  std::size_t length = WriteBaseText(x, s);

  // Positions of the point and the exponent letter, counted from 1; 0 when absent
  // (npos + 1 wraps to 0).
  const std::string_view base(s, length);
  const std::size_t p = base.find('.') + 1;
  const std::size_t e = base.find('e') + 1;
  if (e > 0) s[e - 1] = 'E';

  // The first n characters (all of them when the text is shorter).
  const auto first = [&](std::size_t n) { return std::string(s, std::min(n, length)); };
  // The first n characters, "E+" and `power`: a whole number times 10^power.
  const auto first_times_power_of_ten = [&](std::size_t n, std::size_t power) {
    s[n] = 'E';
    s[n + 1] = '+';
    const auto [end, ec] = std::to_chars(s + n + 2, s + kBufferSize, power);
    return std::string(s, static_cast<std::size_t>(end - s));
  };

  // Step 2: the first row that applies.
  if (e > 0) {
    // Row 1: five decimals, then the whole exponent part. Row 2: unchanged.
    if (p > 0 && e - p - 1 > 5) {
      const std::size_t exponent_length = length - (e - 1);
      std::memmove(s + p + 5, s + e - 1, exponent_length);
      length = p + 5 + exponent_length;
    }
    return std::string(s, length);
  }
  // Row 3: no point, never cut (zero, whole numbers, a fraction beyond 15 digits).
  if (p == 0) return std::string(s, length);

  if (x > 0) {
    if (p < 6) return first(6);                 // Row 4
    if (p == 6) return first(5);                // Row 5
    if (p == 7) return first(6);                // Row 6
    return first_times_power_of_ten(6, p - 7);  // Row 7
  }
  if (p < 7) return first(7);                 // Row 8
  if (p == 7) return first(6);                // Row 9
  if (p == 8) return first(7);                // Row 10
  return first_times_power_of_ten(7, p - 8);  // Row 11
}

}  // namespace fpw
