#include "check/link/CaseJudge.h"

#include "core/PatternFields.h"

namespace fpw {

CaseJudge::CaseJudge(Reading reading, Rounding rounding, std::uint32_t ulps)
    : reading_(reading), rounding_(rounding), ulps_(ulps) {}

std::optional<std::uint32_t> CaseJudge::Expected(const TestCase& test_case) const {
  return ExpectedPattern(test_case, reading_, rounding_);
}

std::optional<std::uint32_t> CaseJudge::Expected(const NumberedCase& numbered) const {
  return numbered.expected_given ? numbered.expected : Expected(numbered.test_case);
}

CaseResult CaseJudge::Judge(const NumberedCase& numbered, const std::optional<UnitAnswer>& answer,
                            const std::string& port) const {
  CaseResult result;
  result.number = numbered.number;
  result.port = port;
  result.test_case = numbered.test_case;
  result.expected = Expected(numbered);
  const auto& expected = result.expected;
  if (!answer) {
    result.verdict = Verdict::kNoAnswer;
    return result;
  }
  result.answer = std::string(answer->line);
  if (answer->meaning.kind == LineMeaning::Kind::kPattern) result.got = answer->meaning.pattern;
  if (!result.got) {
    result.verdict = Verdict::kGarbled;
  } else if (!expected) {
    result.verdict = Verdict::kUnchecked;
  } else {
    result.verdict = fpw::Judge(*expected, *result.got, reading_, ulps_);
    result.ulps = UlpDistance(*expected, *result.got, reading_);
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
