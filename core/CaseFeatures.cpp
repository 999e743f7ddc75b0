/*
 * Sorts a judged case into a set of features: what its operands are, how its exact result rounds,
 * and how a wrong answer differs from the expected one. CaseFeatures and AnswerFeatures both start
 * from RoundedOf, which takes the exact result and rounds it under several trial rules to see
 * where it lies between neighbouring patterns. CaseFeatures then adds the operator, operand and
 * result features and leaves the alignment features of + and - to AddSumFeatures. AnswerFeatures
 * compares two patterns and tries the other rounding modes on the same exact result. Names and
 * clauses come from one constant table indexed by the enum value.
 */
#include "core/CaseFeatures.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "core/ExactResult.h"
#include "core/PatternFields.h"
#include "core/RoundToPattern.h"
#include "core/StrictIeee.h"

namespace fpw {
namespace {

using Kind = ExactResult::Kind;

// Every feature: its name in statements and JSON, and what cases with it do, after "cases
// that" (for an answer feature, what the answers do, after "the answers"). In the order of
// the enum.
struct FeatureRow {
  // Read only by the order check below; lookups go by position in the table.
  Feature feature;
  std::string_view name;
  std::string_view clause;
};

// clang-format off
constexpr std::array<FeatureRow, kFeatureCount> kFeatureTable = {{
    {Feature::kExact, "exact", "are exact"},
    {Feature::kBelowHalf, "below_half", "lie below half an ulp"},
    {Feature::kTie, "tie", "are ties"},
    {Feature::kAboveHalf, "above_half", "lie above half an ulp"},
    {Feature::kResultZero, "result_zero", "give an exact zero"},
    {Feature::kResultSubnormal, "result_subnormal", "give a subnormal result"},
    {Feature::kResultOverflow, "result_overflow", "overflow"},
    {Feature::kResultNaN, "result_nan", "give a NaN"},
    {Feature::kOperandZero, "operand_zero", "have a zero operand"},
    {Feature::kOperandSubnormal, "operand_subnormal", "have a subnormal operand"},
    {Feature::kOperandInfinity, "operand_inf", "have an infinite operand"},
    {Feature::kOperandNaN, "operand_nan", "have a NaN operand"},
    {Feature::kWorkbenchEdge, "workbench_edge",
     "have an operand or result with exponent field 0 or 255"},
    {Feature::kGap0, "gap:0", "add or subtract operands of equal exponents"},
    {Feature::kGap1, "gap:1", "add or subtract operands with exponents 1 apart"},
    {Feature::kGap2To23, "gap:2-23", "add or subtract operands with exponents 2 to 23 apart"},
    {Feature::kGap24, "gap:24", "add or subtract operands with exponents 24 apart"},
    {Feature::kGap25, "gap:25", "add or subtract operands with exponents 25 apart"},
    {Feature::kGap26Plus, "gap:26+", "add or subtract operands with exponents 26 or more apart"},
    {Feature::kEffectiveSubtraction, "effective_subtraction", "subtract magnitudes"},
    {Feature::kCancellation, "cancellation", "cancel two or more leading bits"},
    {Feature::kCarryOut, "carry_out", "carry into the exponent when rounding up"},
    {Feature::kOpAdd, "op:+", "add"},
    {Feature::kOpSubtract, "op:-", "subtract"},
    {Feature::kOpMultiply, "op:*", "multiply"},
    {Feature::kOpDivide, "op:/", "divide"},
    {Feature::kDiffSign, "diff:sign", "differ from the expected pattern in the sign only"},
    {Feature::kDiffExponent, "diff:exponent",
     "differ from the expected pattern in the exponent only"},
    {Feature::kDiffLastBit, "diff:last_bit",
     "differ from the expected pattern in the last bit only"},
    {Feature::kDiffTowardZero, "diff:toward_zero", "lie 1 or 2 ulps toward zero"},
    {Feature::kDiffAwayFromZero, "diff:away_from_zero", "lie 1 or 2 ulps away from zero"},
    {Feature::kDiffOther, "diff:other", "differ from the expected pattern in several fields"},
    {Feature::kAnswerIsTruncated, "answer_is:truncated",
     "are the exact results cut to 24 bits, not rounded"},
    {Feature::kAnswerIsNearEven, "answer_is:near_even", "are the near_even results"},
    {Feature::kAnswerIsNearMaxMag, "answer_is:near_maxMag", "are the near_maxMag results"},
    {Feature::kAnswerIsMinMag, "answer_is:minMag", "are the minMag results"},
    {Feature::kAnswerIsMin, "answer_is:min", "are the min results"},
    {Feature::kAnswerIsMax, "answer_is:max", "are the max results"},
}};
// clang-format on

constexpr bool InEnumOrder() {
  // FeatureName and FeatureClause index the table without searching, so a row out of place would
  // give a feature another one's text. A missing row fails too: the array's last element is then
  // value-initialised, and its feature 0 does not match its index.
  for (std::size_t i = 0; i < kFeatureTable.size(); ++i) {
    if (static_cast<std::size_t>(kFeatureTable[i].feature) != i) return false;
  }
  return true;
}
static_assert(InEnumOrder());

// answer_is:MODE for each mode, in the order of Rounding.
constexpr Feature AnswerIsFeature(Rounding rounding) {
  // Adds the mode's number to the first answer_is feature, so the two enums must list the modes in
  // the same order without gaps. The assertion below checks only the last mode; a swap of two
  // modes in between would pass it.
  return static_cast<Feature>(static_cast<int>(Feature::kAnswerIsNearEven) +
                              static_cast<int>(rounding));
}
static_assert(AnswerIsFeature(Rounding::kMax) == Feature::kAnswerIsMax);

// The binary exponent of the smallest and one past the largest magnitude a reading gives a
// normal pattern: ieee 2^-126 and 2^128; workbench 2^-127 and 2^129.
constexpr int LowestNormalBinade(Reading reading) {
  // The workbench reading takes fields 0 and 255 as ordinary exponents, which gives it one more
  // binade at each end: 0 - 127 = -127 at the bottom and 255 - 127 = 128 at the top, so overflow
  // starts at 129.
  return reading == Reading::kIeee ? 1 - kBias : -kBias;
}
constexpr int OverflowBinade(Reading reading) {
  return reading == Reading::kIeee ? kBias + 1 : kBias + 2;
}

// Rounding rules that look only at the remainder, to find where the exact result lies
// between its two neighbouring patterns.
bool NeverUp(Rounding, bool, bool, Remainder) { return false; }
bool UpWhenCutOff(Rounding, bool, bool, Remainder remainder) {
  return remainder != Remainder::kNone;
}
bool UpFromHalf(Rounding, bool, bool, Remainder remainder) {
  return remainder == Remainder::kHalf || remainder == Remainder::kAboveHalf;
}
bool UpAboveHalf(Rounding, bool, bool, Remainder remainder) {
  return remainder == Remainder::kAboveHalf;
}

// The binary exponent of the exact magnitude: that of the double nearest it, one lower
// when the double is a power of two and the exact value lies just below it.
int BinadeOf(const ExactResult& exact) {
  // Needs a nonzero magnitude, which only kNumber has. For 3F800000-1F800000 the exact result is 1
  // - 2^-64, held as magnitude 1 with tail -1, so the binade is -1 and not 0.
  const int binade = std::ilogb(exact.magnitude);
  const bool power_of_two = std::ldexp(1.0, binade) == exact.magnitude;
  return power_of_two && exact.tail < 0 ? binade - 1 : binade;
}

// The binary exponent of a finite nonzero operand's magnitude in the reading.
int BinadeOf(std::uint32_t pattern, Reading reading) {
  const int field = static_cast<int>(ExponentField(pattern));
  if (reading == Reading::kWorkbench || field != 0) return field - kBias;
  // An ieee subnormal is fraction x 2^-149, so its highest set bit gives the exponent: fraction 1
  // gives 1 - 1 - 149 = -149, and fraction 400000 gives 23 - 1 - 149 = -127. A zero would come out
  // as -150, so callers must rule it out first.
  return static_cast<int>(std::bit_width(Fraction(pattern))) - 1 + (1 - kBias - kFractionBits);
}

// Where a nonzero finite result in the reading's range lies between its neighbours.
enum class Situation { kNone, kExact, kBelowHalf, kTie, kAboveHalf };

// For an exact result that is not a nonzero finite number, the members after `exact` keep their
// defaults.
struct Rounded {
  ExactResult exact;
  bool overflow = false;   // the exact magnitude reaches past the largest pattern
  bool subnormal = false;  // nonzero, below the reading's lowest normal magnitude
  Situation situation = Situation::kNone;
  std::optional<std::uint32_t> cut;  // the exact result cut to 24 bits (minMag)
};

Rounded RoundedOf(const TestCase& test_case, Reading reading) {
  Rounded rounded;
  rounded.exact = ExactOperation(test_case, reading);
  const ExactResult& exact = rounded.exact;
  // Zeros, infinities and NaNs have no binade and no neighbours to lie between, so they leave
  // before BinadeOf.
  if (exact.kind != Kind::kNumber) return rounded;
  const int binade = BinadeOf(exact);
  rounded.overflow = binade >= OverflowBinade(reading);
  // Judged on the exact magnitude before rounding: a value just below 2^-126 counts as subnormal
  // in the ieee reading even when it rounds up to 00800000.
  rounded.subnormal = binade < LowestNormalBinade(reading);
  rounded.cut = RoundToPattern(exact, reading, Rounding::kMinMag, NeverUp);
  // Without a finite cut pattern below the result there is nothing to compare with, so the
  // situation stays kNone and no situation feature is set.
  if (rounded.overflow || !rounded.cut) return rounded;
  // Near the top of the range the upper neighbour may be missing (workbench) or the
  // infinity (ieee); either still tells the sides apart.
  const auto up = [&](RoundUpRule rule) { return RoundToPattern(exact, reading, {}, rule); };
  // Each rule that moves the result off the cut pattern narrows down the remainder, and the order
  // of the tests matters. UpFromHalf also moves a result above half, so UpAboveHalf must be tried
  // before it. For a remainder of exactly half, UpWhenCutOff moves it, UpAboveHalf does not and
  // UpFromHalf does, which makes it a tie.
  if (up(UpWhenCutOff) == rounded.cut) {
    rounded.situation = Situation::kExact;
  } else if (up(UpAboveHalf) != rounded.cut) {
    rounded.situation = Situation::kAboveHalf;
  } else if (up(UpFromHalf) != rounded.cut) {
    rounded.situation = Situation::kTie;
  } else {
    rounded.situation = Situation::kBelowHalf;
  }
  return rounded;
}

constexpr Feature SituationFeature(Situation situation) {
  switch (situation) {
    case Situation::kExact:
      return Feature::kExact;
    case Situation::kBelowHalf:
      return Feature::kBelowHalf;
    case Situation::kTie:
      return Feature::kTie;
    // Stands for kAboveHalf; kNone would land here too, so the caller tests for it first.
    default:
      return Feature::kAboveHalf;
  }
}

// Takes a gap of 0 or more; a negative one would fall into 2-23.
constexpr Feature GapFeature(int gap) {
  if (gap == 0) return Feature::kGap0;
  if (gap == 1) return Feature::kGap1;
  if (gap <= 23) return Feature::kGap2To23;
  if (gap == 24) return Feature::kGap24;
  if (gap == 25) return Feature::kGap25;
  return Feature::kGap26Plus;
}

constexpr Feature OperatorFeature(char op) {
  switch (op) {
    case '+':
      return Feature::kOpAdd;
    case '-':
      return Feature::kOpSubtract;
    case '*':
      return Feature::kOpMultiply;
    // Division by elimination: CaseFeatures has already turned away any character that is not a
    // case operator.
    default:
      return Feature::kOpDivide;
  }
}

bool IsEdgeField(std::uint32_t pattern) {
  const std::uint32_t field = ExponentField(pattern);
  return field == 0 || field == kFieldMask;
}

// The features of + and - that need finite nonzero operands.
void AddSumFeatures(const TestCase& test_case, Reading reading, const Rounded& rounded,
                    const std::optional<std::uint32_t>& expected, FeatureSet& features) {
  const auto set = [&](Feature feature) { features.set(static_cast<std::size_t>(feature)); };
  const auto is_number = [&](std::uint32_t pattern) {
    // In the workbench reading every pattern is kNormal, so both tests below pass for all
    // operands.
    const OperandClass operand = ClassOfOperand(pattern, reading);
    return operand == OperandClass::kNormal || operand == OperandClass::kSubnormal;
  };
  const auto is_finite = [&](std::uint32_t pattern) {
    return is_number(pattern) || ClassOfOperand(pattern, reading) == OperandClass::kZero;
  };
  if (!is_finite(test_case.a) || !is_finite(test_case.b)) return;
  // Turns a difference into a sum by flipping the sign of b, so that 1 - (-1) counts as adding
  // magnitudes and 1 + (-1) as subtracting them.
  const bool b_negative = IsNegative(test_case.b) != (test_case.op == '-');
  const bool subtracts = IsNegative(test_case.a) != b_negative;
  if (subtracts) set(Feature::kEffectiveSubtraction);
  // A rounding up that reaches the next binade: the cut pattern's fraction is all ones.
  if (expected && rounded.cut && *expected != *rounded.cut && Fraction(*expected) == 0 &&
      ExponentField(*expected) != ExponentField(*rounded.cut)) {
    set(Feature::kCarryOut);
  }
  // A zero operand can still set effective_subtraction above, but has no leading bit to align, so
  // it gets neither a gap nor a cancellation.
  if (!is_number(test_case.a) || !is_number(test_case.b)) return;
  // The gap as the adder aligns them: subnormals stand at the lowest exponent.
  const auto aligned = [&](std::uint32_t pattern) {
    const int field = static_cast<int>(ExponentField(pattern));
    // An ieee subnormal has the same scale, 2^-126, as field 1, so 00000001 and 00800000 have a
    // gap of 0 and not 1.
    return reading == Reading::kIeee && field == 0 ? 1 : field;
  };
  set(GapFeature(std::abs(aligned(test_case.a) - aligned(test_case.b))));
  const ExactResult& exact = rounded.exact;
  const int larger_binade =
      std::max(BinadeOf(test_case.a, reading), BinadeOf(test_case.b, reading));
  // An exact zero cancels every bit and is tested first, because BinadeOf needs a nonzero result.
  // Otherwise the drop in binade counts the lost bits: 1 - 0.75 = 0.25 falls from 0 to -2 and
  // qualifies, while 1 - 0.5 = 0.5 falls by only one.
  if (subtracts && (exact.kind != Kind::kNumber || larger_binade - BinadeOf(exact) >= 2)) {
    set(Feature::kCancellation);
  }
}

}  // namespace

std::string_view FeatureName(Feature feature) {
  return kFeatureTable[static_cast<std::size_t>(feature)].name;
}

std::string_view FeatureClause(Feature feature) {
  return kFeatureTable[static_cast<std::size_t>(feature)].clause;
}

OperandClass ClassOfOperand(std::uint32_t pattern, Reading reading) {
  // No workbench pattern is a zero, subnormal, infinity or NaN, so the operand features for these
  // are set in the ieee reading only.
  if (reading == Reading::kWorkbench) return OperandClass::kNormal;
  const std::uint32_t field = ExponentField(pattern);
  const std::uint32_t fraction = Fraction(pattern);
  if (field == 0) return fraction == 0 ? OperandClass::kZero : OperandClass::kSubnormal;
  if (field != kFieldMask) return OperandClass::kNormal;
  if (fraction == 0) return OperandClass::kInfinity;
  constexpr std::uint32_t kQuietBit = 1u << (kFractionBits - 1);
  // The top fraction bit tells the NaNs apart: 7FC00000 is quiet, 7F800001 signalling.
  return (fraction & kQuietBit) != 0 ? OperandClass::kQuietNaN : OperandClass::kSignallingNaN;
}

// Describes the case alone, whatever answer it got. An unknown operator gives an empty set.
// Features are bits, so two zero operands set operand_zero once.
FeatureSet CaseFeatures(const TestCase& test_case, Reading reading, Rounding rounding) {
  FeatureSet features;
  if (!IsCaseOperator(test_case.op)) return features;
  const auto set = [&](Feature feature) { features.set(static_cast<std::size_t>(feature)); };
  set(OperatorFeature(test_case.op));
  for (const std::uint32_t operand : {test_case.a, test_case.b}) {
    switch (ClassOfOperand(operand, reading)) {
      case OperandClass::kZero:
        set(Feature::kOperandZero);
        break;
      case OperandClass::kSubnormal:
        set(Feature::kOperandSubnormal);
        break;
      case OperandClass::kInfinity:
        set(Feature::kOperandInfinity);
        break;
      case OperandClass::kQuietNaN:
      case OperandClass::kSignallingNaN:
        set(Feature::kOperandNaN);
        break;
      case OperandClass::kNormal:
        break;
    }
  }

  const Rounded rounded = RoundedOf(test_case, reading);
  const std::optional<std::uint32_t> expected = RoundToPattern(rounded.exact, reading, rounding);
  switch (rounded.exact.kind) {
    case Kind::kZero:
    case Kind::kCancellation:
      set(Feature::kResultZero);
      break;
    case Kind::kNaN:
      set(Feature::kResultNaN);
      break;
    // An exact infinity comes from an infinite operand or a division by zero, so it is not counted
    // as an overflow.
    case Kind::kInfinity:
      break;
    case Kind::kNumber: {
      // Catches a result still below 2^128 that rounds up to infinity, which `overflow` misses
      // because it looks at the exact binade. The reverse also counts: a result past the range is
      // an overflow even in a mode that stops at the largest finite pattern.
      const bool rounded_to_infinity =
          reading == Reading::kIeee && expected && (*expected & kMagnitudeMask) == kInfinity;
      // A missing workbench pattern means overflow only if the result is not below the lowest
      // normal magnitude.
      const bool past_workbench_top =
          reading == Reading::kWorkbench && !expected && !rounded.subnormal;
      if (rounded.overflow || rounded_to_infinity || past_workbench_top) {
        set(Feature::kResultOverflow);
      }
      // A tiny result is as its expected pattern has it: a zero where it rounds to one.
      const bool rounded_to_zero =
          reading == Reading::kIeee && expected && (*expected & kMagnitudeMask) == 0;
      // In ieee, 00000001*3F000000 is 2^-150, a tie between 0 and 00000001: near_even gives
      // result_zero, max gives result_subnormal.
      if (rounded.subnormal)
        set(rounded_to_zero ? Feature::kResultZero : Feature::kResultSubnormal);
      if (rounded.situation != Situation::kNone) set(SituationFeature(rounded.situation));
      break;
    }
  }
  // Marks the patterns that ieee reserves for zeros, subnormals, infinities and NaNs but this
  // reading takes as numbers. The expected pattern counts as well as the operands.
  if (reading == Reading::kWorkbench && (IsEdgeField(test_case.a) || IsEdgeField(test_case.b) ||
                                         (expected && IsEdgeField(*expected)))) {
    set(Feature::kWorkbenchEdge);
  }
  if (test_case.op == '+' || test_case.op == '-') {
    AddSumFeatures(test_case, reading, rounded, expected, features);
  }
  return features;
}

// Describes how a wrong answer is wrong; a right one gives an empty set. The diff features compare
// the bits and the distance in ulps, and the answer_is features look for another rounding that
// gives `got`. Several can hold at once.
FeatureSet AnswerFeatures(const TestCase& test_case, Reading reading, Rounding rounding,
                          std::uint32_t expected, std::uint32_t got) {
  FeatureSet features;
  if (got == expected) return features;
  const auto set = [&](Feature feature) { features.set(static_cast<std::size_t>(feature)); };
  const std::uint32_t difference = got ^ expected;
  constexpr std::uint32_t kExponentMask = kFieldMask << kFractionBits;
  // Stays false until some specific diff feature fits, so that diff:other is set only when none
  // does.
  bool described = true;
  if (difference == kSignBit) {
    set(Feature::kDiffSign);
  } else if ((difference & ~kExponentMask) == 0) {
    set(Feature::kDiffExponent);
  } else {
    described = false;
  }
  // May join a direction below: 3F800001 for 3F800000 sets both last_bit and away_from_zero.
  // 3F800002 for 3F800001 changes two bits and sets only the direction.
  if (difference == 1) {
    set(Feature::kDiffLastBit);
    described = true;
  }
  const std::optional<std::int64_t> distance = UlpDistance(expected, got, reading);
  // Toward and away from zero mean nothing across a change of sign, so both patterns must have the
  // same one. For BF7FFFFF in place of BF800000 the distance is positive and the sign negative,
  // which gives toward zero.
  if (distance && IsNegative(got) == IsNegative(expected) && std::llabs(*distance) <= 2 &&
      *distance != 0) {
    // Along the values a smaller negative pattern is the larger magnitude.
    const bool toward_zero = (*distance < 0) != IsNegative(got);
    set(toward_zero ? Feature::kDiffTowardZero : Feature::kDiffAwayFromZero);
    described = true;
  }
  if (!described) set(Feature::kDiffOther);

  const Rounded rounded = RoundedOf(test_case, reading);
  // A tie is left out because there the cut pattern can also be what a rounding to nearest gives.
  // Where there is no cut pattern, the comparison with `got` is false.
  if (rounded.situation != Situation::kTie && rounded.cut == got) {
    set(Feature::kAnswerIsTruncated);
  }
  // Modes often agree, so one answer can set several features: for a positive inexact result,
  // minMag and min give the same pattern. The case's own mode is skipped.
  for (int mode = 0; mode <= static_cast<int>(Rounding::kMax); ++mode) {
    const auto other = static_cast<Rounding>(mode);
    if (other != rounding && RoundToPattern(rounded.exact, reading, other) == got) {
      set(AnswerIsFeature(other));
    }
  }
  return features;
}

}  // namespace fpw
