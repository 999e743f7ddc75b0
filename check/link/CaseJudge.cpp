#include "check/link/CaseJudge.h"

#include "core/ExpectedResult.h"
#include "core/PatternFields.h"

namespace fpw {

CaseJudge::CaseJudge(Reading reading, Rounding rounding, std::uint32_t ulps, Tininess tininess)
    : reading_(reading), rounding_(rounding), ulps_(ulps), tininess_(tininess) {}

std::optional<std::uint32_t> CaseJudge::Expected(const TestCase& test_case) const {
  return ExpectedPattern(test_case, reading_, rounding_);
}

std::optional<std::uint32_t> CaseJudge::Expected(const NumberedCase& numbered) const {
  if (numbered.expected_given) return numbered.expected;
  return ExpectedPattern(numbered.test_case, reading_, numbered.rounding.value_or(rounding_));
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
  const LineMeaning& meaning = answer->meaning;
  result.answer = std::string(answer->line);
  if (meaning.kind == LineMeaning::Kind::kPattern) result.got = meaning.pattern;
  if (!result.got) {
    result.verdict = Verdict::kGarbled;
  } else if (!expected) {
    result.verdict = Verdict::kUnchecked;
  } else {
    result.verdict = fpw::Judge(*expected, *result.got, reading_, ulps_);
    result.ulps = UlpDistance(*expected, *result.got, reading_);
    // Flags are the model's; a vector file's own results come without them.
    if (meaning.flags && reading_ == Reading::kIeee && !numbered.expected_given) {
      result.expected_flags =
          ExpectedWithFlags(numbered.test_case, reading_, result.rounding, tininess_).flags;
      result.got_flags = meaning.flags;
      if (result.verdict == Verdict::kPass && result.expected_flags != result.got_flags) {
        result.verdict = Verdict::kFlags;
      }
    }
  }
  return result;
}

bool CaseJudge::Accepts(std::uint32_t expected, std::uint32_t got) const {
  return fpw::Judge(expected, got, reading_, ulps_) != Verdict::kFail;
}

bool CaseJudge::Distinctive(std::uint32_t got) const {
  return reading_ != Reading::kIeee || !IsIeeeNaN(got);
}

}  // namespace fpw
