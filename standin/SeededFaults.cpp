/*
 * Turns a right answer or right flags into what a unit with the chosen faults would give.
 * FaultyAnswer picks the operation, asks CaseFeatures whether the case meets a fault's condition,
 * and then either recomputes the answer in another rounding or edits the pattern's bits. The first
 * fault that applies decides, so faults do not add up within one answer. FaultyFlags works apart
 * from this, on the flags alone.
 */
#include "standin/SeededFaults.h"

#include <array>
#include <cstdlib>
#include <string>

#include "core/explain/CaseFeatures.h"
#include "core/model/ExactValue.h"
#include "core/model/ExceptionFlags.h"
#include "core/model/ExpectedPattern.h"
#include "core/model/FindName.h"
#include "core/model/PatternFields.h"
#include "text/NameList.h"

namespace fpw {
namespace {

// Names and needs_words are looked up by the enum's value as an index, so a row out of place would
// describe the wrong fault.
static_assert(
    [] {
      for (std::size_t i = 0; i < kSeededFaultTable.size(); ++i) {
        if (static_cast<std::size_t>(kSeededFaultTable[i].fault) != i) return false;
      }
      return true;
    }(),
    "the table stands in the order of the enum");

bool IsSum(const OperationCase& test_case) {
  return test_case.operation == Operation::kAdd || test_case.operation == Operation::kSubtract;
}

bool Has(const FeatureSet& features, Feature feature) {
  return features.test(static_cast<std::size_t>(feature));
}

bool IsFiniteNonzero(std::uint32_t pattern, Reading reading) {
  const OperandClass operand = ClassOfOperand(pattern, reading);
  return operand == OperandClass::kNormal || operand == OperandClass::kSubnormal;
}

// The exponent field an adder aligns by: subnormals stand at field 1 in the ieee reading.
int AlignedField(std::uint32_t pattern, Reading reading) {
  // Subnormals and field 1 share one scale. In ieee, 00000001 against 0C800000 (field 25) is a gap
  // of 24, which keeps the sticky bit; the raw fields would give 25 and drop the operand.
  const int field = static_cast<int>(ExponentField(pattern));
  return reading == Reading::kIeee && field == 0 ? 1 : field;
}

// The widest alignment shift that still folds the bits shifted out into the sticky bit.
constexpr int kWidestStickyShift = 24;

// The sum as an adder gives it whose alignment drops an operand shifted further than
// kWidestStickyShift places without setting the sticky bit: the larger operand unchanged.
std::uint32_t SumWithoutSticky(const OperationCase& test_case, Reading reading,
                               std::uint32_t right) {
  const auto [a, b, c] = test_case.operands;
  if (!IsFiniteNonzero(a, reading) || !IsFiniteNonzero(b, reading)) return right;
  const int gap = std::abs(AlignedField(a, reading) - AlignedField(b, reading));
  // With 3F800000 + 32800000 the fields are 127 and 101, a gap of 26, so the answer is 3F800000,
  // although rounding upward should give 3F800001. A gap this wide also rules out equal magnitudes
  // below.
  if (gap <= kWidestStickyShift) return right;
  const bool b_smaller = (b & kMagnitudeMask) < (a & kMagnitudeMask);
  if (b_smaller) return a;
  // When b dominates, a - b is close to -b, hence the flipped sign.
  return test_case.operation == Operation::kSubtract ? b ^ kSignBit : b;
}

}  // namespace

std::optional<SeededFault> ParseSeededFault(std::string_view name) {
  return FindName<SeededFault>(kSeededFaultNames, name);
}

std::string_view SeededFaultName(SeededFault fault) {
  // The value must be a real fault: kCount would index past the end.
  return kSeededFaultNames[static_cast<std::size_t>(fault)];
}

bool SeededFaultNeedsWords(SeededFault fault) {
  return kSeededFaultTable[static_cast<std::size_t>(fault)].needs_words;
}

std::string_view SeededFaultWords() { return BlankJoined<kSeededFaultNames>(); }

std::uint32_t FaultyAnswer(const OperationCase& test_case, Reading reading, Rounding rounding,
                           std::uint32_t right, const SeededFaults& faults) {
  const auto on = [&](SeededFault fault) { return faults.test(static_cast<std::size_t>(fault)); };
  if (faults.none() || InfoOf(test_case.operation).symbol == '\0') return right;
  const FeatureSet features = CaseFeatures(test_case, reading, rounding);
  switch (test_case.operation) {
    case Operation::kMultiply:
      if (on(SeededFault::kMulTiesToZero) && Has(features, Feature::kTie)) {
        return ExpectedPattern(test_case, reading, Rounding::kMinMag).value_or(right);
      }
      if (on(SeededFault::kMulFlushSubnormal) && reading == Reading::kIeee &&
          ExponentField(right) == 0) {
        // Keeping only the sign makes 80000001 into 80000000; a product that is already zero
        // passes unchanged.
        return right & kSignBit;
      }
      return right;
    case Operation::kDivide:
      if (on(SeededFault::kDivTruncate)) {
        // Cutting is the same as rounding toward zero: 3F800000/40400000 is 3EAAAAAB in near_even
        // and becomes 3EAAAAAA.
        return ExpectedPattern(test_case, reading, Rounding::kMinMag).value_or(right);
      }
      return right;
    default:
      break;
  }
  if (!IsSum(test_case)) return right;
  if (on(SeededFault::kZeroSignMin) && rounding == Rounding::kMin &&
      Has(features, Feature::kEffectiveSubtraction) &&
      ExactValueOf(test_case, reading).kind == ExactValue::Kind::kZero) {
    // In min the right answer to 1 - 1 is 80000000; this gives 00000000.
    return 0;
  }
  if (on(SeededFault::kAddCarryLost) && Has(features, Feature::kCarryOut)) {
    // Takes one off the exponent field and leaves the sign and fraction: 40000000 becomes
    // 3F800000.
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
