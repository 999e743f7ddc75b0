#pragma once

#include <cstdint>
#include <string_view>

namespace fpw {

// Operator codes; every other code (-1 when no operator is chosen) computes nothing.
inline constexpr std::int16_t kOpAdd = 0;
inline constexpr std::int16_t kOpSubtract = 1;
inline constexpr std::int16_t kOpMultiply = 2;
inline constexpr std::int16_t kOpDivide = 3;

// "+", "-", "*", "/" for codes 0..3, and "-1" for every other code.
std::string_view OperatorSymbol(std::int16_t op_code);

// One IEEE 754 double operation, a_value always the left operand, stored in `result`
// unrounded. For a code outside 0..3 `result` keeps the value it had.
void ApplyOperator(std::int16_t op_code, double a_value, double b_value, double& result);

}  // namespace fpw
