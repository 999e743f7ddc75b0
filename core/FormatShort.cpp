#include "core/FormatShort.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace fpw {
namespace {

constexpr int kSignificantDigits = 15;

// The general format with 15 significant digits: plain notation for decimal exponents
// -4..14, else scientific with an upper-case "E" and at least two exponent digits.
// Written into `buffer`; returns the length.
std::size_t WriteBaseText(double x, char* buffer, std::size_t capacity) {
  if (x == 0) {
    buffer[0] = '0';
    return 1;
  }
  const auto [end, ec] = std::to_chars(buffer, buffer + capacity, x, std::chars_format::general,
                                       kSignificantDigits);
  const auto length = static_cast<std::size_t>(end - buffer);
  for (std::size_t i = 0; i < length; ++i) {
    if (buffer[i] == 'e') buffer[i] = 'E';
  }
  return length;
}

// The first n characters of s (all of s when it is shorter), followed by `tail`.
std::string Prefix(std::string_view s, std::size_t n, std::string_view tail = {}) {
  std::string out(s.substr(0, n));
  out.append(tail);
  return out;
}

// The first n characters, "E+" and `power`: a six-digit whole number times 10^power.
std::string PrefixTimesPowerOfTen(std::string_view s, std::size_t n, std::size_t power) {
  char digits[4];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, power);
  std::string out = Prefix(s, n, "E+");
  out.append(digits, end);
  return out;
}

}  // namespace

std::string FormatShort(double x) {
  char buffer[64];
  const std::string_view s(buffer, WriteBaseText(x, buffer, sizeof buffer));

  // Positions counted from 1; 0 when absent.
  const std::size_t p = s.find('.') + 1;
  const std::size_t e = s.find('E') + 1;

  if (e > 0) {
    // Row 1: five decimals, then the whole exponent part. Row 2: unchanged.
    if (p > 0 && e - p - 1 > 5) return Prefix(s, p + 5, s.substr(e - 1));
    return std::string(s);
  }
  // Row 3: no point, never cut (zero, whole numbers, a fraction beyond 15 digits).
  if (p == 0) return std::string(s);

  if (x > 0) {
    if (p < 6) return Prefix(s, 6);   // Row 4
    if (p == 6) return Prefix(s, 5);  // Row 5
    if (p == 7) return Prefix(s, 6);  // Row 6
    return PrefixTimesPowerOfTen(s, 6, p - 7);  // Row 7
  }
  if (p < 7) return Prefix(s, 7);   // Row 8
  if (p == 7) return Prefix(s, 6);  // Row 9
  if (p == 8) return Prefix(s, 7);  // Row 10
  return PrefixTimesPowerOfTen(s, 7, p - 8);  // Row 11
}

}  // namespace fpw
