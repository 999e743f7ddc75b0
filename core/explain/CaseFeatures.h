#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/model/Operation.h"
#include "core/model/OperationCase.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"

namespace fpw {

// What can be said of a judged case, in the words a failure statement uses. The first
// group (up to kOpLast) is known before the unit answers: the operation, the operands, the
// exact result and how it rounds. The second describes a wrong answer against the expected
// one.
enum class Feature : std::uint8_t {
  // The exact result against the patterns around it; inexact for below half, a tie, above
  // half and an overflow, the cases that raise the inexact flag.
  kExact,
  kBelowHalf,
  kTie,
  kAboveHalf,
  kInexact,
  // Results and operands; the operand classes other than normal exist in the ieee reading.
  // A result below the normal range that rounds to zero is a zero result, else subnormal.
  kResultZero,
  kResultSubnormal,
  kResultOverflow,
  kResultNaN,
  kOperandZero,
  kOperandSubnormal,
  kOperandInfinity,
  kOperandNaN,
  // workbench reading only: an operand or the expected result with exponent field 0 or
  // 255, which binary32 hardware reads as a zero, subnormal, infinity or NaN.
  kWorkbenchEdge,
  // + and - of finite nonzero operands: the gap between their exponents, whether the
  // magnitudes are subtracted, whether two or more leading bits cancel.
  kGap0,
  kGap1,
  kGap2To23,
  kGap24,
  kGap25,
  kGap26Plus,
  kEffectiveSubtraction,
  kCancellation,
  // + and -: rounding up carries into the exponent (1.11...1 becomes 10.00...0).
  kCarryOut,
  // One feature an operation, in the order of Operation: op:+ for add, op:sqrt for sqrt.
  kOpFirst,
  kOpLast = kOpFirst + (kOperations.size() - 1),
  // How a wrong answer differs from the expected pattern.
  kDiffSign,           // in the sign bit only
  kDiffExponent,       // in the exponent field only
  kDiffLastBit,        // in the last fraction bit only
  kDiffTowardZero,     // 1 or 2 ulps smaller in magnitude, same sign
  kDiffAwayFromZero,   // 1 or 2 ulps larger in magnitude, same sign
  kDiffFlags,          // the expected pattern with other exception flags
  kDiffValue,          // another truth value or integer, where the result is no binary32
  kDiffOther,          // none of the above
  kAnswerIsTruncated,  // the exact result cut to 24 bits, where it is no tie
  kAnswerIsNearEven,   // the result of another IEEE rounding mode, in the order of Rounding
  kAnswerIsNearMaxMag,
  kAnswerIsMinMag,
  kAnswerIsMin,
  kAnswerIsMax,
  kCount,
};

inline constexpr std::size_t kFeatureCount = static_cast<std::size_t>(Feature::kCount);
// Features up to this one are known before the answer; the rest describe the answer.
inline constexpr Feature kLastCaseFeature = Feature::kOpLast;

using FeatureSet = std::bitset<kFeatureCount>;

constexpr bool IsAnswerFeature(Feature feature) { return feature > kLastCaseFeature; }

// "exact", "below_half", "tie", "above_half", "result_zero", ..., "gap:2-23", "gap:26+",
// "op:*", "op:sqrt", "diff:toward_zero", "diff:flags", "answer_is:truncated",
// "answer_is:minMag".
std::string_view FeatureName(Feature feature);
// What cases with the feature do, after "cases that": "are ties", "add or subtract operands
// with exponents 24 apart"; for an answer feature what the answers do, after "the answers":
// "are the minMag results".
std::string_view FeatureClause(Feature feature);

// How IEEE binary32 classes an operand; in the workbench reading every pattern is normal.
enum class OperandClass { kZero, kSubnormal, kNormal, kInfinity, kQuietNaN, kSignallingNaN };
OperandClass ClassOfOperand(std::uint32_t pattern, Reading reading);

// The feature of an operation: op:+ for add, op:sqrt for sqrt.
constexpr Feature OperationFeature(Operation operation) {
  return static_cast<Feature>(static_cast<int>(Feature::kOpFirst) + static_cast<int>(operation));
}

// The features of a case known before the unit answers, in a reading and rounding: the
// operation and the classes of its binary32 operands (c too for fma); where the result is
// a binary32 its class and where the exact result lies between two patterns; for + and -
// how the magnitudes align and cancel.
//   add 3F800000 33800000, ieee near_even   -> tie, inexact, gap:24, op:+
//   add 3F7FFFFF 33000000, ieee near_even   -> tie, inexact, gap:24, carry_out, op:+
//   sub 00800001 00800000, ieee             -> exact, result_subnormal, gap:0,
//                                              effective_subtraction, cancellation, op:-
//   fma 3F800001 3F800001 00000000, ieee    -> below_half, inexact, operand_zero, op:fma
//   lt 7FC00000 3F800000, ieee              -> operand_nan, op:lt
FeatureSet CaseFeatures(const OperationCase& test_case, Reading reading, Rounding rounding);

// How `got` differs from `expected`, the result the case should give in that reading and
// rounding; `flags_differ` when the unit's exception flags are not the expected ones. Empty
// when both agree; diff:flags alone for the right pattern with other flags; diff:value
// alone for a wrong truth value or integer.
//   3F800001 for 3F800002 (add 3F800000 34600000, near_even) -> diff:toward_zero,
//     answer_is:truncated, answer_is:minMag, answer_is:min
FeatureSet AnswerFeatures(const OperationCase& test_case, Reading reading, Rounding rounding,
                          std::uint32_t expected, std::uint32_t got, bool flags_differ = false);

}  // namespace fpw
