#pragma once

#include <bit>
#include <cstdlib>
#include <tuple>

#include "core/PatternFields.h"
#include "core/TestCase.h"

namespace fpw {

// How simple a case is to read, smaller first: fewer set fraction bits, then exponents
// nearer the bias, then fewer negative operands, then the patterns themselves.
//   3F800000*3F800001 < 42000000*3F800001 < 3F800003*3F800000
inline auto CaseSimplicity(const TestCase& test_case) {
  const auto distance = [](std::uint32_t pattern) {
    return std::abs(static_cast<int>(ExponentField(pattern)) - kBias);
  };
  return std::make_tuple(
      std::popcount(Fraction(test_case.a)) + std::popcount(Fraction(test_case.b)),
      distance(test_case.a) + distance(test_case.b),
      IsNegative(test_case.a) + IsNegative(test_case.b), test_case.a, test_case.b);
}

inline bool IsSimpler(const TestCase& x, const TestCase& y) {
  return CaseSimplicity(x) < CaseSimplicity(y);
}

}  // namespace fpw
