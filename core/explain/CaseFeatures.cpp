#include "core/explain/CaseFeatures.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <string>

#include "core/model/ExactValue.h"
#include "core/model/ExpectedOperation.h"
#include "core/model/Judge.h"
#include "core/model/PatternFields.h"

namespace fpw {
namespace {

using Kind = ExactValue::Kind;

// A feature's name in statements and JSON, and what cases with it do, after "cases that"
// (for an answer feature, what the answers do, after "the answers").
struct FeatureRow {
  Feature feature;
  std::string_view name;
  std::string_view clause;
};

// answer_is:MODE for each IEEE mode, in the order of Rounding.
constexpr Feature AnswerIsFeature(Rounding rounding) {
  return static_cast<Feature>(static_cast<int>(Feature::kAnswerIsNearEven) +
                              static_cast<int>(rounding));
}
static_assert(AnswerIsFeature(Rounding::kMax) == Feature::kAnswerIsMax);
static_assert(static_cast<int>(Feature::kAnswerIsMax) + 1 == static_cast<int>(Feature::kCount));

// Every feature not made from the operations' or the roundings' tables, in the order of
// the enum.
// clang-format off
constexpr std::array kFeatureTable = std::to_array<FeatureRow>({
    {Feature::kExact, "exact", "are exact"},
    {Feature::kBelowHalf, "below_half", "lie below half an ulp"},
    {Feature::kTie, "tie", "are ties"},
    {Feature::kAboveHalf, "above_half", "lie above half an ulp"},
    {Feature::kInexact, "inexact", "are inexact"},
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
    {Feature::kDiffSign, "diff:sign", "differ from the expected pattern in the sign only"},
    {Feature::kDiffExponent, "diff:exponent",
     "differ from the expected pattern in the exponent only"},
    {Feature::kDiffLastBit, "diff:last_bit",
     "differ from the expected pattern in the last bit only"},
    {Feature::kDiffTowardZero, "diff:toward_zero", "lie 1 or 2 ulps toward zero"},
    {Feature::kDiffAwayFromZero, "diff:away_from_zero", "lie 1 or 2 ulps away from zero"},
    {Feature::kDiffFlags, "diff:flags", "are the right patterns with the wrong exception flags"},
    {Feature::kDiffValue, "diff:value", "are other values"},
    {Feature::kDiffOther, "diff:other", "differ from the expected pattern in several fields"},
    {Feature::kAnswerIsTruncated, "answer_is:truncated",
     "are the exact results cut to 24 bits, not rounded"},
});
// clang-format on

// The table, the operations and the IEEE modes give every feature once.
static_assert(
    [] {
      for (std::size_t i = 1; i < kFeatureTable.size(); ++i) {
        if (kFeatureTable[i - 1].feature >= kFeatureTable[i].feature) return false;
      }
      std::size_t ieee_modes = 0;
      for (const RoundingInfo& info : kRoundingTable) ieee_modes += info.ieee ? 1 : 0;
      return kFeatureTable.size() + kOperations.size() + ieee_modes == kFeatureCount &&
             AnswerIsFeature(Rounding::kNearEven) == Feature::kAnswerIsNearEven;
    }(),
    "the table holds every other feature, in the order of the enum");

// Every feature's row: the table's, one for each operation (op:LABEL, the operation's
// clause) and one for each IEEE mode (answer_is:MODE, "are the MODE results"), made once.
struct FeatureTexts {
  std::array<std::string, kFeatureCount> names;
  std::array<std::string, kFeatureCount> clauses;
};

const FeatureTexts& Texts() {
  static const FeatureTexts texts = [] {
    FeatureTexts made;
    const auto put = [&](Feature feature, std::string name, std::string clause) {
      made.names[static_cast<std::size_t>(feature)] = std::move(name);
      made.clauses[static_cast<std::size_t>(feature)] = std::move(clause);
    };
    for (const FeatureRow& row : kFeatureTable) {
      put(row.feature, std::string(row.name), std::string(row.clause));
    }
    for (const OperationInfo& info : kOperations) {
      put(OperationFeature(info.operation), "op:" + std::string(OperationLabel(info.operation)),
          std::string(info.clause));
    }
    for (const RoundingInfo& info : kRoundingTable) {
      if (!info.ieee) continue;
      const std::string name(info.name);
      put(AnswerIsFeature(info.rounding), "answer_is:" + name, "are the " + name + " results");
    }
    return made;
  }();
  return texts;
}

// The binary exponent of the smallest and one past the largest magnitude a reading gives a
// normal pattern: ieee 2^-126 and 2^128; workbench 2^-127 and 2^129.
constexpr int LowestNormalBinade(Reading reading) {
  return reading == Reading::kIeee ? 1 - kBias : -kBias;
}
constexpr int OverflowBinade(Reading reading) {
  return reading == Reading::kIeee ? kBias + 1 : kBias + 2;
}

// Where a nonzero finite result in the reading's range lies between its neighbours.
enum class Situation { kNone, kExact, kBelowHalf, kTie, kAboveHalf };

struct Rounded {
  ExactValue exact;
  int binade = 0;          // of a nonzero exact result: 2^binade <= magnitude < 2^(binade + 1)
  bool overflow = false;   // the exact magnitude reaches past the largest pattern
  bool subnormal = false;  // nonzero, below the reading's lowest normal magnitude
  Situation situation = Situation::kNone;
  std::optional<std::uint32_t> cut;  // the exact result cut to 24 bits (minMag)
};

// Where the exact result lies, from its roundings: on the cut when the mode that rounds
// away from zero gives the cut too; below half when rounding to nearest with ties away gives
// it; a tie when a value a little below the exact one rounds to nearest the cut.
Rounded RoundedOf(const OperationCase& test_case, Reading reading) {
  Rounded rounded;
  rounded.exact = ExactValueOf(test_case, reading);
  if (rounded.exact.kind != Kind::kNumber) return rounded;
  const UnroundedResult& value = rounded.exact.number;
  rounded.binade = static_cast<int>(std::bit_width(value.significand)) - 1 + value.exponent;
  rounded.overflow = rounded.binade >= OverflowBinade(reading);
  rounded.subnormal = rounded.binade < LowestNormalBinade(reading);
  const auto round = [&](const UnroundedResult& unrounded, Rounding rounding) {
    return RoundBinary32(unrounded, reading, rounding, Tininess::kAfterRounding).pattern;
  };
  rounded.cut = round(value, Rounding::kMinMag);
  if (rounded.overflow || !rounded.cut) return rounded;
  // Near the top of the range the upper neighbour may be missing (workbench) or the
  // infinity (ieee); either still tells the sides apart.
  const Rounding away = value.negative ? Rounding::kMin : Rounding::kMax;
  // (2s - 1 + t) x 2^(e - 1) for 0 < t < 1 lies less than half a unit of s below s x 2^e.
  const UnroundedResult just_below = {value.negative, value.exponent - 1, 2 * value.significand - 1,
                                      true};
  if (round(value, away) == rounded.cut) {
    rounded.situation = Situation::kExact;
  } else if (round(value, Rounding::kNearMaxMag) == rounded.cut) {
    rounded.situation = Situation::kBelowHalf;
  } else if (!value.sticky && round(just_below, Rounding::kNearMaxMag) == rounded.cut) {
    rounded.situation = Situation::kTie;
  } else {
    rounded.situation = Situation::kAboveHalf;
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
    default:
      return Feature::kAboveHalf;
  }
}

constexpr Feature GapFeature(int gap) {
  if (gap == 0) return Feature::kGap0;
  if (gap == 1) return Feature::kGap1;
  if (gap <= 23) return Feature::kGap2To23;
  if (gap == 24) return Feature::kGap24;
  if (gap == 25) return Feature::kGap25;
  return Feature::kGap26Plus;
}

bool IsEdgeField(std::uint32_t pattern) {
  const std::uint32_t field = ExponentField(pattern);
  return field == 0 || field == kFieldMask;
}

// The binary exponent of a finite nonzero operand's magnitude in the reading.
int BinadeOf(std::uint32_t pattern, Reading reading) {
  const int field = static_cast<int>(ExponentField(pattern));
  if (reading == Reading::kWorkbench || field != 0) return field - kBias;
  return static_cast<int>(std::bit_width(Fraction(pattern))) - 1 + (1 - kBias - kFractionBits);
}

void SetOperandClass(std::uint32_t operand, Reading reading, FeatureSet& features) {
  const auto set = [&](Feature feature) { features.set(static_cast<std::size_t>(feature)); };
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

// The class of a binary32 result: of the exact result, and for a tiny one as its expected
// pattern has it, a zero where it rounds to one.
void SetResultClass(const Rounded& rounded, Reading reading,
                    const std::optional<std::uint32_t>& expected, FeatureSet& features) {
  const auto set = [&](Feature feature) { features.set(static_cast<std::size_t>(feature)); };
  switch (rounded.exact.kind) {
    case Kind::kZero:
      set(Feature::kResultZero);
      return;
    case Kind::kOther:
      if (expected && reading == Reading::kIeee && IsIeeeNaN(*expected)) set(Feature::kResultNaN);
      return;
    case Kind::kNumber:
      break;
  }
  const bool rounded_to_infinity =
      reading == Reading::kIeee && expected && (*expected & kMagnitudeMask) == kInfinity;
  const bool past_workbench_top = reading == Reading::kWorkbench && !expected && !rounded.subnormal;
  if (rounded.overflow || rounded_to_infinity || past_workbench_top) {
    set(Feature::kResultOverflow);
  }
  const bool rounded_to_zero =
      reading == Reading::kIeee && expected && (*expected & kMagnitudeMask) == 0;
  if (rounded.subnormal) set(rounded_to_zero ? Feature::kResultZero : Feature::kResultSubnormal);
  if (rounded.situation != Situation::kNone) set(SituationFeature(rounded.situation));
  if (rounded.overflow ||
      (rounded.situation != Situation::kNone && rounded.situation != Situation::kExact)) {
    set(Feature::kInexact);
  }
}

// The features of + and - that need finite nonzero operands.
void AddSumFeatures(const OperationCase& test_case, Reading reading, const Rounded& rounded,
                    const std::optional<std::uint32_t>& expected, FeatureSet& features) {
  const auto set = [&](Feature feature) { features.set(static_cast<std::size_t>(feature)); };
  const auto is_number = [&](std::uint32_t pattern) {
    const OperandClass operand = ClassOfOperand(pattern, reading);
    return operand == OperandClass::kNormal || operand == OperandClass::kSubnormal;
  };
  const auto is_finite = [&](std::uint32_t pattern) {
    return is_number(pattern) || ClassOfOperand(pattern, reading) == OperandClass::kZero;
  };
  const auto [a, b, c] = test_case.operands;
  if (!is_finite(a) || !is_finite(b)) return;
  const bool b_negative = IsNegative(b) != (test_case.operation == Operation::kSubtract);
  const bool subtracts = IsNegative(a) != b_negative;
  if (subtracts) set(Feature::kEffectiveSubtraction);
  // A rounding up that reaches the next binade: the cut pattern's fraction is all ones.
  if (expected && rounded.cut && *expected != *rounded.cut && Fraction(*expected) == 0 &&
      ExponentField(*expected) != ExponentField(*rounded.cut)) {
    set(Feature::kCarryOut);
  }
  if (!is_number(a) || !is_number(b)) return;
  // The gap as the adder aligns them: subnormals stand at the lowest exponent.
  const auto aligned = [&](std::uint32_t pattern) {
    const int field = static_cast<int>(ExponentField(pattern));
    return reading == Reading::kIeee && field == 0 ? 1 : field;
  };
  set(GapFeature(std::abs(aligned(a) - aligned(b))));
  const int larger_binade = std::max(BinadeOf(a, reading), BinadeOf(b, reading));
  if (subtracts && (rounded.exact.kind != Kind::kNumber || larger_binade - rounded.binade >= 2)) {
    set(Feature::kCancellation);
  }
}

}  // namespace

std::string_view FeatureName(Feature feature) {
  return Texts().names[static_cast<std::size_t>(feature)];
}

std::string_view FeatureClause(Feature feature) {
  return Texts().clauses[static_cast<std::size_t>(feature)];
}

OperandClass ClassOfOperand(std::uint32_t pattern, Reading reading) {
  if (reading == Reading::kWorkbench) return OperandClass::kNormal;
  const std::uint32_t field = ExponentField(pattern);
  const std::uint32_t fraction = Fraction(pattern);
  if (field == 0) return fraction == 0 ? OperandClass::kZero : OperandClass::kSubnormal;
  if (field != kFieldMask) return OperandClass::kNormal;
  if (fraction == 0) return OperandClass::kInfinity;
  return (fraction & kQuietBit) != 0 ? OperandClass::kQuietNaN : OperandClass::kSignallingNaN;
}

FeatureSet CaseFeatures(const OperationCase& test_case, Reading reading, Rounding rounding) {
  FeatureSet features;
  const OperationInfo& info = InfoOf(test_case.operation);
  features.set(static_cast<std::size_t>(OperationFeature(test_case.operation)));
  if (info.operands == ValueKind::kBinary32) {
    for (int i = 0; i < info.operand_count; ++i) {
      SetOperandClass(test_case.operands[static_cast<std::size_t>(i)], reading, features);
    }
  }
  if (info.result != ValueKind::kBinary32) return features;

  const Rounded rounded = RoundedOf(test_case, reading);
  const std::optional<std::uint32_t> expected =
      ExpectedOperation(test_case, reading, rounding).pattern;
  SetResultClass(rounded, reading, expected, features);
  const auto [a, b, c] = test_case.operands;
  if (reading == Reading::kWorkbench &&
      (IsEdgeField(a) || IsEdgeField(b) || (expected && IsEdgeField(*expected)))) {
    features.set(static_cast<std::size_t>(Feature::kWorkbenchEdge));
  }
  if (test_case.operation == Operation::kAdd || test_case.operation == Operation::kSubtract) {
    AddSumFeatures(test_case, reading, rounded, expected, features);
  }
  return features;
}

FeatureSet AnswerFeatures(const OperationCase& test_case, Reading reading, Rounding rounding,
                          std::uint32_t expected, std::uint32_t got, bool flags_differ) {
  FeatureSet features;
  const auto set = [&](Feature feature) { features.set(static_cast<std::size_t>(feature)); };
  const bool binary32 = InfoOf(test_case.operation).result == ValueKind::kBinary32;
  const bool both_nan =
      binary32 && reading == Reading::kIeee && IsIeeeNaN(expected) && IsIeeeNaN(got);
  if ((got == expected || both_nan) && flags_differ) {
    set(Feature::kDiffFlags);
    return features;
  }
  if (got == expected) return features;
  if (!binary32) {
    set(Feature::kDiffValue);
    return features;
  }
  const std::uint32_t difference = got ^ expected;
  constexpr std::uint32_t kExponentMask = kFieldMask << kFractionBits;
  bool described = true;
  if (difference == kSignBit) {
    set(Feature::kDiffSign);
  } else if ((difference & ~kExponentMask) == 0) {
    set(Feature::kDiffExponent);
  } else {
    described = false;
  }
  if (difference == 1) {
    set(Feature::kDiffLastBit);
    described = true;
  }
  const std::optional<std::int64_t> distance = UlpDistance(expected, got, reading);
  if (distance && IsNegative(got) == IsNegative(expected) && std::llabs(*distance) <= 2 &&
      *distance != 0) {
    // Along the values a smaller negative pattern is the larger magnitude.
    const bool toward_zero = (*distance < 0) != IsNegative(got);
    set(toward_zero ? Feature::kDiffTowardZero : Feature::kDiffAwayFromZero);
    described = true;
  }
  if (!described) set(Feature::kDiffOther);

  const Rounded rounded = RoundedOf(test_case, reading);
  if (rounded.situation != Situation::kTie && rounded.cut == got) {
    set(Feature::kAnswerIsTruncated);
  }
  for (int mode = 0; mode <= static_cast<int>(Rounding::kMax); ++mode) {
    const auto other = static_cast<Rounding>(mode);
    if (other != rounding && ExpectedOperation(test_case, reading, other).pattern == got) {
      set(AnswerIsFeature(other));
    }
  }
  return features;
}

}  // namespace fpw
