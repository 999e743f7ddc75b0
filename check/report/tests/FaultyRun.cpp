/*
 * Builds the results of a run without a unit. Each edge case is paired with its expected pattern,
 * the answer is made from that pattern by a small fixed error or none, and the verdict and ulp
 * distance are computed from the two. Cases chosen by number skip this and become silent or
 * garbled.
 */
#include "check/report/tests/FaultyRun.h"

#include "core/cases/CasesInTurn.h"
#include "core/model/ExpectedPattern.h"
#include "core/model/HexWord.h"
#include "core/model/Judge.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"
#include "core/model/VerdictTable.h"

namespace fpw::test_support {
namespace {

constexpr Reading kReading = Reading::kWorkbench;

// The mask drops the sign bit left above the exponent: 0xBF800000 >> 23 is 0x17F, and & 0xFF
// leaves 127.
std::uint32_t Field(std::uint32_t pattern) { return pattern >> 23 & 0xFF; }

std::uint32_t FaultyAnswer(const OperationCase& c, std::uint32_t expected) {
  if (c.operation == Operation::kMultiply && Field(c.operands[0]) > 127) return expected + 1;
  if (c.operation == Operation::kAdd && Field(c.operands[1]) < 32) return expected - 1;
  return expected;
}

}  // namespace

std::vector<CaseResult> FaultyRun(std::size_t cases) {
  CasesInTurn source = LevelCases(EdgeLevel::kOne, {Operation::kAdd, Operation::kMultiply}, 1);
  std::vector<CaseResult> results;
  while (results.size() < cases) {
    CaseResult result;
    result.number = results.size() + 1;
    result.port = "/dev/pts/7";
    const OperationCase test_case = *source.Next();
    result.test_case = test_case;
    result.expected = ExpectedPattern(test_case, kReading, Rounding::kNearEven);
    // Silence is tested before garbling, so case 8633 (97 x 89) gets no answer. Both tests precede
    // the one for a missing expected pattern, so they strike such cases too.
    if (result.number % 97 == 0) {
      result.verdict = Verdict::kNoAnswer;
    } else if (result.number % 89 == 0) {
      result.verdict = Verdict::kGarbled;
      result.answer = kGarbledAnswer;
    } else if (!result.expected) {
      result.verdict = Verdict::kUnchecked;
    } else {
      result.got = FaultyAnswer(test_case, *result.expected);
      result.answer = FormatHexWord(*result.got);
      result.verdict = Judge(*result.expected, *result.got, kReading, 0);
      result.ulps = UlpDistance(*result.expected, *result.got, kReading);
    }
    results.push_back(result);
  }
  return results;
}

}  // namespace fpw::test_support
