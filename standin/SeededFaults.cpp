#include "standin/SeededFaults.h"

#include <array>
#include <cstdlib>
#include <string>

#include "core/explain/CaseFeatures.h"
#include "core/model/ExactValue.h"
#include "core/model/ExceptionFlags.h"
#include "core/model/FindName.h"
#include "core/model/PatternFields.h"
#include "core/model/ExpectedPattern.h"

namespace fpw {
namespace {

constexpr std::array<std::string_view, static_cast<std::size_t>(SeededFault::kCount)> kNames = {
    "mul-ties-to-zero", "add-sticky-lost-beyond-24",
    "add-carry-lost",   "mul-flush-subnormal",
    "div-truncate",     "zero-sign-min",
    "inexact-never",
};

bool IsSum(const TestCase& test_case) { return test_case.op == '+' || test_case.op == '-'; }

bool Has(const FeatureSet& features, Feature feature) {
  return features.test(static_cast<std::size_t>(feature));
}

bool IsFiniteNonzero(std::uint32_t pattern, Reading reading) {
  const OperandClass operand = ClassOfOperand(pattern, reading);
  return operand == OperandClass::kNormal || operand == OperandClass::kSubnormal;
}

// The exponent field an adder aligns by: subnormals stand at field 1 in the ieee reading.
int AlignedField(std::uint32_t pattern, Reading reading) {
  const int field = static_cast<int>(ExponentField(pattern));
  return reading == Reading::kIeee && field == 0 ? 1 : field;
}

// The widest alignment shift that still folds the bits shifted out into the sticky bit.
constexpr int kWidestStickyShift = 24;

// The sum as an adder gives it whose alignment drops an operand shifted further than
// kWidestStickyShift places without setting the sticky bit: the larger operand unchanged.
std::uint32_t SumWithoutSticky(const TestCase& test_case, Reading reading, std::uint32_t right) {
  if (!IsFiniteNonzero(test_case.a, reading) || !IsFiniteNonzero(test_case.b, reading)) {
    return right;
  }
  const int gap = std::abs(AlignedField(test_case.a, reading) - AlignedField(test_case.b, reading));
  if (gap <= kWidestStickyShift) return right;
  const bool b_smaller = (test_case.b & kMagnitudeMask) < (test_case.a & kMagnitudeMask);
  if (b_smaller) return test_case.a;
  return test_case.op == '-' ? test_case.b ^ kSignBit : test_case.b;
}

}  // namespace

std::optional<SeededFault> ParseSeededFault(std::string_view name) {
  return FindName<SeededFault>(kNames, name);
}

std::string_view SeededFaultName(SeededFault fault) {
  return kNames[static_cast<std::size_t>(fault)];
}

std::string_view SeededFaultWords() {
  static const std::string words = [] {
    std::string joined;
    for (const std::string_view name : kNames) {
      if (!joined.empty()) joined += ' ';
      joined += name;
    }
    return joined;
  }();
  return words;
}

std::uint32_t FaultyAnswer(const TestCase& test_case, Reading reading, Rounding rounding,
                           std::uint32_t right, const SeededFaults& faults) {
  const auto on = [&](SeededFault fault) { return faults.test(static_cast<std::size_t>(fault)); };
  if (faults.none()) return right;
  const OperationCase operation_case = FromTestCase(test_case);
  const FeatureSet features = CaseFeatures(operation_case, reading, rounding);
  switch (test_case.op) {
    case '*':
      if (on(SeededFault::kMulTiesToZero) && Has(features, Feature::kTie)) {
        return ExpectedPattern(test_case, reading, Rounding::kMinMag).value_or(right);
      }
      if (on(SeededFault::kMulFlushSubnormal) && reading == Reading::kIeee &&
          ExponentField(right) == 0) {
        return right & kSignBit;
      }
      return right;
    case '/':
      if (on(SeededFault::kDivTruncate)) {
        return ExpectedPattern(test_case, reading, Rounding::kMinMag).value_or(right);
      }
      return right;
    default:
      break;
  }
  if (!IsSum(test_case)) return right;
  if (on(SeededFault::kZeroSignMin) && rounding == Rounding::kMin &&
      Has(features, Feature::kEffectiveSubtraction) &&
      ExactValueOf(operation_case, reading).kind == ExactValue::Kind::kZero) {
    return 0;
  }
  if (on(SeededFault::kAddCarryLost) && Has(features, Feature::kCarryOut)) {
    return right - (1u << kFractionBits);
  }
  if (on(SeededFault::kAddStickyLostBeyond24)) {
    return SumWithoutSticky(test_case, reading, right);
  }
  return right;
}

std::uint8_t FaultyFlags(std::uint8_t right, const SeededFaults& faults) {
  if (faults.test(static_cast<std::size_t>(SeededFault::kInexactNever))) {
    return static_cast<std::uint8_t>(right & ~kFlagInexact);
  }
  return right;
}

}  // namespace fpw
