/*
 * Decides the verdict on a unit's answer to one case. Judge settles the expected pattern, lets
 * ForCase turn down a lone digit where no boolean is due, compares the patterns by the kind of
 * result, and compares flags last. Accepts and Distinctive answer narrower questions about a bare
 * pattern under the same settings, which the constructor takes.
 */
#include "check/link/CaseJudge.h"

#include "core/model/ExpectedOperation.h"
#include "core/model/ExpectedResult.h"
#include "core/model/PatternFields.h"

namespace fpw {
namespace {

bool HasBinary32Result(Operation operation) {
  return InfoOf(operation).result == ValueKind::kBinary32;
}

}  // namespace

CaseJudge::CaseJudge(Reading reading, Rounding rounding, std::uint32_t ulps,
                     const Platform& platform, bool exact_nan)
    : reading_(reading),
      rounding_(rounding),
      ulps_(ulps),
      platform_(platform),
      exact_nan_(exact_nan) {}

// A result given with the case outranks the model, and a rounding given with the case outranks the
// judge's own. When this yields nothing, Judge reports a readable answer as kUnchecked.
std::optional<std::uint32_t> CaseJudge::Expected(const NumberedCase& numbered) const {
  if (numbered.expected_given) return numbered.expected;
  const Rounding rounding = numbered.rounding.value_or(rounding_);
  return ExpectedOperation(numbered.test_case, reading_, rounding, platform_).pattern;
}

// A lone digit is a whole answer only for a boolean result; where a binary32 is due, a lone 1 is
// garbled rather than the pattern 00000001.
LineMeaning CaseJudge::ForCase(Operation operation, const LineMeaning& meaning) {
  if (!meaning.lone_digit || InfoOf(operation).result == ValueKind::kBoolean) return meaning;
  LineMeaning garbled;
  garbled.kind = LineMeaning::Kind::kGarbled;
  return garbled;
}

CaseResult CaseJudge::Judge(const NumberedCase& numbered, const std::optional<UnitAnswer>& answer,
                            const std::string& port) const {
  CaseResult result;
  result.number = numbered.number;
  result.port = port;
  result.test_case = numbered.test_case;
  result.expected = Expected(numbered);
  result.rounding = numbered.rounding.value_or(rounding_);
  const auto& expected = result.expected;
  if (!answer) {
    result.verdict = Verdict::kNoAnswer;
    return result;
  }
  const Operation operation = numbered.test_case.operation;
  const LineMeaning meaning = ForCase(operation, answer->meaning);
  result.answer = std::string(answer->line);
  if (meaning.kind == LineMeaning::Kind::kPattern) result.got = meaning.pattern;
  if (!result.got) {
    result.verdict = Verdict::kGarbled;
  } else if (!expected) {
    result.verdict = Verdict::kUnchecked;
  } else {
    if (HasBinary32Result(operation)) {
      result.verdict = fpw::Judge(*expected, *result.got, reading_, ulps_);
      // This overrides even a pass, since fpw::Judge is not told of exact_nan_.
      if (!NaNBitsAgree(*expected, *result.got)) result.verdict = Verdict::kFail;
      result.ulps = UlpDistance(*expected, *result.got, reading_);
    } else {
      result.verdict = *expected == *result.got ? Verdict::kPass : Verdict::kFail;
    }
    // Against a file's results, the file's flags, where it has them; else the model's,
    // in the ieee reading.
    const bool flags_known =
        numbered.expected_given ? numbered.expected_flags.has_value() : reading_ == Reading::kIeee;
    if (meaning.flags && flags_known) {
      result.expected_flags =
          numbered.expected_given
              ? *numbered.expected_flags
              : ExpectedOperation(numbered.test_case, reading_, result.rounding, platform_).flags;
      result.got_flags = meaning.flags;
      // Flags can only turn a pass into kFlags. Any other verdict stands, though both sets of
      // flags are still recorded.
      if (result.verdict == Verdict::kPass && result.expected_flags != result.got_flags) {
        result.verdict = Verdict::kFlags;
      }
    }
  }
  return result;
}

// Applies the same value rules as Judge, without the flags, so a change to the comparison in one
// belongs in the other too.
bool CaseJudge::Accepts(Operation operation, std::uint32_t expected, std::uint32_t got) const {
  if (!HasBinary32Result(operation)) return expected == got;
  return fpw::Judge(expected, got, reading_, ulps_) != Verdict::kFail &&
         NaNBitsAgree(expected, got);
}

// Has a say only with exact_nan_, in the ieee reading and when a NaN is expected: 7FC00001 then
// disagrees with 7FC00000. Otherwise it agrees, whatever the patterns.
bool CaseJudge::NaNBitsAgree(std::uint32_t expected, std::uint32_t got) const {
  return !exact_nan_ || reading_ != Reading::kIeee || !IsIeeeNaN(expected) || got == expected;
}

// Turns down booleans, integer zero and the integer limits, and in the ieee reading also zeros,
// infinities and NaNs of either sign. The integer limits of both signed and unsigned are refused
// for either kind.
bool CaseJudge::Distinctive(Operation operation, std::uint32_t got) const {
  switch (InfoOf(operation).result) {
    case ValueKind::kBoolean:
      return false;
    case ValueKind::kInt32:
    case ValueKind::kUint32:
      return got != 0 && got != 0x7FFFFFFF && got != 0x80000000 && got != 0xFFFFFFFF;
    case ValueKind::kBinary32:
      break;
  }
  if (reading_ != Reading::kIeee) return true;
  const std::uint32_t magnitude = got & kMagnitudeMask;
  return magnitude != 0 && magnitude < kInfinity;
}

}  // namespace fpw
