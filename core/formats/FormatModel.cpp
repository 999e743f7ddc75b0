/*
 * Gives the expected result of one case by handing its operands to the arithmetic, comparison or
 * conversion function for its operation. The layout is looked up from the format, and the mode,
 * the platform's tininess and the saturation choice travel together as one RoundingChoice.
 * Conversion between formats is taken first, since it needs a second layout and is open to the
 * 8-bit formats; the refusal of other operations in those formats follows.
 */
#include "core/formats/FormatModel.h"

#include "core/formats/FormatArithmetic.h"
#include "core/formats/FormatCompare.h"
#include "core/formats/FormatConversions.h"

namespace fpw {

// InfoOf indexes the table by enum value, and FormatOperationOf and the cast at the end of the
// switch carry numbers between two enums. Moving an entry in one place alone stops the build here.
static_assert(
    [] {
      for (std::size_t i = 0; i < kFormatOperations.size(); ++i) {
        if (static_cast<std::size_t>(kFormatOperations[i].operation) != i) return false;
      }
      // The two enums share no type, so the names serve to show that equal numbers mean the same
      // operation.
      for (const OperationInfo& info : kOperations) {
        if (InfoOf(FormatOperationOf(info.operation)).name != info.name) return false;
      }
      return true;
    }(),
    "the format operations stand in the order of the enum, the binary32 model's first");

std::optional<WideResult> ExpectedInFormat(const FormatCase& test_case, Rounding rounding,
                                           const Platform& platform, bool saturate) {
  const FormatLayout f = LayoutOf(test_case.format);
  const RoundingChoice choice{rounding, platform.tininess, saturate};
  // All three are unpacked whatever the operand count; a function is passed just the ones it
  // reads.
  const auto [a, b, c] = test_case.operands;
  const FormatOperation operation = test_case.operation;
  if (operation == FormatOperation::kConvert) {
    return ConvertFormat(f, LayoutOf(test_case.to), a, choice, platform);
  }
  if (f.eight_bit && !InfoOf(operation).in_eight_bit) return std::nullopt;
  switch (operation) {
    case FormatOperation::kAdd:
      return AddIn(f, a, b, choice, platform);
    case FormatOperation::kSubtract:
      return SubtractIn(f, a, b, choice, platform);
    case FormatOperation::kMultiply:
      return MultiplyIn(f, a, b, choice, platform);
    case FormatOperation::kDivide:
      return DivideIn(f, a, b, choice, platform);
    case FormatOperation::kSqrt:
      return SqrtIn(f, a, choice, platform);
    case FormatOperation::kFma:
      return FmaIn(f, a, b, c, choice, platform);
    case FormatOperation::kRem:
      return RemIn(f, a, b, platform);
    case FormatOperation::kMin:
      return MinOrMaxIn(f, Operation::kMin, a, b, platform);
    case FormatOperation::kMax:
      return MinOrMaxIn(f, Operation::kMax, a, b, platform);
    case FormatOperation::kF2i:
      return FloatToInteger(f, a, {32, true}, rounding, platform);
    case FormatOperation::kF2u:
      return FloatToInteger(f, a, {32, false}, rounding, platform);
    case FormatOperation::kF2i64:
      return FloatToInteger(f, a, {64, true}, rounding, platform);
    case FormatOperation::kF2u64:
      return FloatToInteger(f, a, {64, false}, rounding, platform);
    case FormatOperation::kI2f:
      return IntegerToFloat(f, a, {32, true}, choice);
    case FormatOperation::kU2f:
      return IntegerToFloat(f, a, {32, false}, choice);
    case FormatOperation::kI642f:
      return IntegerToFloat(f, a, {64, true}, choice);
    case FormatOperation::kU642f:
      return IntegerToFloat(f, a, {64, false}, choice);
    case FormatOperation::kRint:
      // The last argument is the sole difference between rint and nearbyint: whether a changed
      // value raises inexact.
      return RoundToIntegralIn(f, a, rounding, platform, true);
    case FormatOperation::kNearbyint:
      return RoundToIntegralIn(f, a, rounding, platform, false);
    // A new FormatOperation needs its own case above: falling through to here, it would be
    // compared, and CompareIn answers a value it does not list as le.
    default:
      // The comparisons share their order with the binary32 model's.
      return CompareIn(f, static_cast<Operation>(operation), a, b);
  }
}

}  // namespace fpw
