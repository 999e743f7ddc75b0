/*
 * Judges received bit patterns against the cases a typing run logged, and words the outcome for
 * display. MarkAnswers first checks that the two lists can be paired by position; if not, it gives
 * a reason and no lines. Otherwise JudgeLine works out each case's expected pattern and compares
 * the received one with it. AnswerToolTip turns one such result into text.
 */
#include "workbench/state/AnswerMarks.h"

#include <algorithm>

#include "core/model/ExpectedPattern.h"
#include "core/model/HexWord.h"
#include "core/model/Judge.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"
#include "core/model/VerdictTable.h"

namespace fpw {
namespace {

// The expected pattern, the verdict and the distance all use this one reading, so they agree on
// what a pattern means.
constexpr Reading kReading = Reading::kWorkbench;
constexpr Rounding kRounding = Rounding::kNearEven;
constexpr std::uint32_t kUlpsAllowed = 0;

// "40400000", or `none` when there is no pattern.
std::string PatternText(const std::optional<std::uint32_t>& pattern, const char* none) {
  return pattern ? FormatHexWord(*pattern) : none;
}

// "1 answer", "3 answers".
std::string Counted(std::size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// "+1 ulp", "-3 ulps", "0 ulps".
std::string DistanceText(std::int64_t ulps) {
  // to_string writes the minus itself, so only a positive distance needs a sign added.
  const std::string sign = ulps > 0 ? "+" : "";
  return sign + std::to_string(ulps) + (ulps == 1 || ulps == -1 ? " ulp" : " ulps");
}

// A line whose case was cut short while it was typed is unchecked, its expected pattern
// kept: the unit answered only a part of the case.
CaseResult JudgeLine(std::uint64_t number, const OperationCase& test_case, bool whole,
                     std::uint32_t got) {
  CaseResult line;
  line.number = number;
  line.test_case = test_case;
  line.got = got;
  line.expected = ExpectedPattern(test_case, kReading, kRounding);
  // Returning here also keeps the code below from dereferencing an empty expected pattern.
  if (!whole || !line.expected) {
    line.verdict = Verdict::kUnchecked;
    return line;
  }
  line.verdict = Judge(*line.expected, got, kReading, kUlpsAllowed);
  line.ulps = UlpDistance(*line.expected, got, kReading);
  return line;
}

}  // namespace

AnswerMarks MarkAnswers(const LoggedCases& logged, std::u16string_view log_text,
                        const std::vector<std::uint32_t>& received) {
  AnswerMarks marks;
  const auto& cases = logged.Cases();
  // The last branch dereferences every case and indexes received by case position, which the
  // second and fourth tests make valid. A run that logged nothing passes all four when the log is
  // empty and no answers came, giving neither lines nor a reason.
  if (!logged.Started()) {
    marks.unpaired = "Not checked: no Rolling Send has logged cases for these lines.";
  } else if (!std::ranges::all_of(cases, [](const auto& c) { return c.has_value(); })) {
    marks.unpaired = "Not checked: a logged case cannot be read.";
  } else if (log_text != logged.LogText()) {
    marks.unpaired = "Not checked: the Rolling Send log has been edited since the run wrote it.";
  } else if (received.size() != cases.size()) {
    marks.unpaired = "Not checked: " + Counted(received.size(), "answer") + " for " +
                     Counted(cases.size(), "logged case") + ".";
  } else {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      marks.lines.push_back(JudgeLine(i + 1, *cases[i], logged.Whole()[i], received[i]));
    }
  }
  return marks;
}

std::string AnswerToolTip(const CaseResult& line) {
  std::string text =
      "Line " + std::to_string(line.number) + ": " + std::string(VerdictName(line.verdict)) + "\n";
  text += "Case: " + FormatOperationLine(line.test_case) + "\n";
  text += "Expected: " +
          PatternText(line.expected, "none, the exact result has no pattern in this reading") +
          "\n";
  text += "Received: " + PatternText(line.got, "none") + "\n";
  text += "Distance: " + (line.ulps ? DistanceText(*line.ulps) : std::string("none"));
  // Unchecked with an expected pattern: the case was not typed whole.
  if (line.verdict == Verdict::kUnchecked && line.expected) {
    // The distance line ends without a line break, so this one brings its own.
    text += "\nThe case was cut short while it was typed: the unit did not receive it whole.";
  }
  return text;
}

}  // namespace fpw
