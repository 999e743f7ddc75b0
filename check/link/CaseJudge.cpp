#include "check/link/CaseJudge.h"

namespace fpw {

CaseJudge::CaseJudge(Reading reading, Rounding rounding, std::uint32_t ulps)
    : reading_(reading), rounding_(rounding), ulps_(ulps) {}

std::optional<std::uint32_t> CaseJudge::Expected(const TestCase& test_case) const {
  return ExpectedPattern(test_case, reading_, rounding_);
}

std::optional<std::uint32_t> CaseJudge::Expected(const NumberedCase& numbered) const {
  return numbered.expected_given ? numbered.expected : Expected(numbered.test_case);
}

CaseResult CaseJudge::Judge(const NumberedCase& numbered, std::optional<std::uint32_t> expected,
                            std::optional<std::string_view> line, const LineMeaning& meaning,
                            const std::string& port) const {
  CaseResult result;
  result.number = numbered.number;
  result.port = port;
  result.test_case = numbered.test_case;
  result.expected = expected;
  if (!line) {
    result.verdict = Verdict::kNoAnswer;
    return result;
  }
  result.answer = std::string(*line);
  if (meaning.kind == LineMeaning::Kind::kPattern) result.got = meaning.pattern;
  if (!expected) {
    result.verdict = Verdict::kUnchecked;
  } else if (!result.got) {
    result.verdict = Verdict::kGarbled;
  } else {
    result.verdict = fpw::Judge(*expected, *result.got, reading_, ulps_);
    result.ulps = UlpDistance(*expected, *result.got, reading_);
  }
  return result;
}

bool CaseJudge::Accepts(std::uint32_t expected, std::uint32_t got) const {
  return fpw::Judge(expected, got, reading_, ulps_) != Verdict::kFail;
}

}  // namespace fpw
