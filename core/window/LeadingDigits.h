#pragma once

#include <optional>

namespace fpw {

// The first six digits of |x| once rounded to 15 significant digits, and its decimal
// exponent (digits d1..d6 stand for d1.d2d3d4d5d6 x 10^exponent), worked out in double
// arithmetic where that is sure to give them. That is where the digits after the sixth,
// rounded to 15 places, are neither all 0 nor carry into the sixth: what follows the sixth
// digit lies at least 10^-7 of its unit from both; and where 10^(5 - exponent) is a normal
// double. Nothing elsewhere: zero, infinities and NaNs included.
//   3.14159274101257 -> 314159, 0      1234567.89 -> 123456, 6      0.5 -> nothing
struct LeadingDigits {
  int digits;  // 100000 to 999999
  int exponent;
};

std::optional<LeadingDigits> QuickLeadingDigits(double x);

}  // namespace fpw
