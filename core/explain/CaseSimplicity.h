#pragma once

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <tuple>

#include "core/model/OperationCase.h"
#include "core/model/PatternFields.h"

namespace fpw {

// Whether an integer operand is negative: i2f's two's complement only.
inline bool IsNegativeInteger(std::uint32_t operand, ValueKind kind) {
  return kind == ValueKind::kInt32 && (operand >> 31) != 0;
}

// The magnitude of an integer operand.
//   i2f FFFFFFFB -> 5     i2f 80000000 -> 80000000     u2f FFFFFFFB -> FFFFFFFB
inline std::uint32_t IntegerMagnitude(std::uint32_t operand, ValueKind kind) {
  return IsNegativeInteger(operand, kind) ? 0u - operand : operand;
}

// How simple a case is to read, smaller first: fewer set fraction bits, then exponents
// nearer the bias, then fewer negative operands, then the patterns themselves. An integer
// operand counts its magnitude's set bits as fraction bits and its width as the distance.
// Operands beyond the operation's count are 0 and add nothing.
//   3F800000*3F800001 < 42000000*3F800001 < 3F800003*3F800000
//   i2f 00000004 < i2f FFFFFFFC (-4) < i2f 00000005
inline auto CaseSimplicity(const OperationCase& test_case) {
  int fraction_bits = 0;
  int distance = 0;
  int negatives = 0;
  const OperationInfo& info = InfoOf(test_case.operation);
  for (int i = 0; i < info.operand_count; ++i) {
    const std::uint32_t pattern = test_case.operands[static_cast<std::size_t>(i)];
    if (info.operands == ValueKind::kBinary32) {
      fraction_bits += std::popcount(Fraction(pattern));
      distance += std::abs(static_cast<int>(ExponentField(pattern)) - kBias);
      negatives += IsNegative(pattern);
    } else {
      const std::uint32_t magnitude = IntegerMagnitude(pattern, info.operands);
      fraction_bits += std::popcount(magnitude);
      distance += std::bit_width(magnitude);
      negatives += IsNegativeInteger(pattern, info.operands);
    }
  }
  return std::make_tuple(fraction_bits, distance, negatives, test_case.operands);
}

inline bool IsSimpler(const OperationCase& x, const OperationCase& y) {
  return CaseSimplicity(x) < CaseSimplicity(y);
}

}  // namespace fpw
