/*
 * Maps an operator code to its symbol and to its double operation, with a default branch for codes
 * outside the four.
 */
#include "core/window/Operators.h"

#include "core/model/StrictIeee.h"

namespace fpw {

std::string_view OperatorSymbol(std::int16_t op_code) {
  switch (op_code) {
    case kOpAdd:
      return "+";
    case kOpSubtract:
      return "-";
    case kOpMultiply:
      return "*";
    case kOpDivide:
      return "/";
    default:
      return "-1";
  }
}

void ApplyOperator(std::int16_t op_code, double a_value, double b_value, double& result) {
  switch (op_code) {
    case kOpAdd:
      result = a_value + b_value;
      break;
    case kOpSubtract:
      result = a_value - b_value;
      break;
    case kOpMultiply:
      result = a_value * b_value;
      break;
    case kOpDivide:
      // A zero divisor needs no case here: IEEE 754 gives an infinity, or NaN for 0 / 0.
      result = a_value / b_value;
      break;
    default:
      break;
  }
}

}  // namespace fpw
