#pragma once

#include <bit>
#include <cstdlib>
#include <tuple>

#include "core/OperationCase.h"
#include "core/PatternFields.h"
#include "core/TestCase.h"

namespace fpw {

// How simple a case is to read, smaller first: fewer set fraction bits, then exponents
// nearer the bias, then fewer negative operands, then the patterns themselves. Operands
// beyond the operation's count are 0 and add nothing.
//   3F800000*3F800001 < 42000000*3F800001 < 3F800003*3F800000
inline auto CaseSimplicity(const OperationCase& test_case) {
  int fraction_bits = 0;
  int distance = 0;
  int negatives = 0;
  const int count = InfoOf(test_case.operation).operand_count;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t pattern = test_case.operands[static_cast<std::size_t>(i)];
    fraction_bits += std::popcount(Fraction(pattern));
    distance += std::abs(static_cast<int>(ExponentField(pattern)) - kBias);
    negatives += IsNegative(pattern);
  }
  return std::make_tuple(fraction_bits, distance, negatives, test_case.operands);
}

inline bool IsSimpler(const OperationCase& x, const OperationCase& y) {
  return CaseSimplicity(x) < CaseSimplicity(y);
}

inline bool IsSimpler(const TestCase& x, const TestCase& y) {
  return IsSimpler(FromTestCase(x), FromTestCase(y));
}

}  // namespace fpw
