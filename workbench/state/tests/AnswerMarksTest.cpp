#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "workbench/state/AnswerMarks.h"
#include "workbench/state/LoggedCases.h"

namespace fpw {
namespace {

// A run of three cycles: 1 + 2 = 3, 1 - 1 = 0 (no pattern in the workbench reading) and
// 2 * 3 = 6.
LoggedCases ThreeCycleRun() {
  LoggedCases logged;
  // Clear is what starts a run. An object that was never cleared counts as "no Rolling Send",
  // while one that was cleared and left empty pairs with an empty paste.
  logged.Clear();
  logged.Add(u"+: 3\r\n", u"3F800000+40000000");
  logged.Add(u"-: 0\r\n", u"3F800000-3F800000");
  logged.Add(u"*: 6\r\n", u"40000000*40400000");
  return logged;
}

// Must stay equal to the log texts added in ThreeCycleRun, joined in order; otherwise the tests
// that pair with it get the "has been edited" reason instead of marks.
constexpr std::u16string_view kThreeCycleLog = u"+: 3\r\n-: 0\r\n*: 6\r\n";

TEST(MarkAnswers, JudgesTheIthAnswerAgainstTheIthCase) {
  const AnswerMarks marks =
      MarkAnswers(ThreeCycleRun(), kThreeCycleLog, {0x40400000u, 0x00000000u, 0x40C00001u});
  EXPECT_EQ(marks.unpaired, "");
  ASSERT_EQ(marks.lines.size(), 3u);

  const CaseResult& pass = marks.lines[0];
  EXPECT_EQ(pass.number, 1u);
  EXPECT_EQ(pass.test_case, (OperationCase{Operation::kAdd, {0x3F800000u, 0x40000000u, 0}}));
  EXPECT_EQ(pass.verdict, Verdict::kPass);
  EXPECT_EQ(pass.expected, 0x40400000u);
  EXPECT_EQ(pass.got, 0x40400000u);
  EXPECT_EQ(pass.ulps, 0);

  const CaseResult& unchecked = marks.lines[1];
  EXPECT_EQ(unchecked.verdict, Verdict::kUnchecked);
  EXPECT_EQ(unchecked.expected, std::nullopt);
  EXPECT_EQ(unchecked.got, 0x00000000u);
  EXPECT_EQ(unchecked.ulps, std::nullopt);

  // 6 is 40C00000; the answer is one unit above it.
  const CaseResult& fail = marks.lines[2];
  EXPECT_EQ(fail.number, 3u);
  EXPECT_EQ(fail.verdict, Verdict::kFail);
  EXPECT_EQ(fail.expected, 0x40C00000u);
  EXPECT_EQ(fail.ulps, 1);
}

TEST(MarkAnswers, NoMarksWithoutAPairing) {
  const LoggedCases never_ran;
  const LoggedCases run = ThreeCycleRun();
  LoggedCases unreadable = ThreeCycleRun();
  // The second operand has only seven digits. The row that uses this run repeats the added log
  // line and gives four answers, so that neither an edited log nor a wrong count can be the reason
  // reported.
  unreadable.Add(u"+: 1\r\n", u"3F800000+4000000");
  // clang-format off
  const struct {
    const char* name;
    // A reference, so the three objects above must outlive the table.
    const LoggedCases& logged;
    std::u16string_view log;
    std::vector<std::uint32_t> received;
    const char* unpaired;
  } cases[] = {
      {"no Rolling Send yet", never_ran, u"", {0x3F800000u},
       "Not checked: no Rolling Send has logged cases for these lines."},
      {"log edited", run, u"+: 3\r\n-: 0\r\n*: 7\r\n", {1, 2, 3},
       "Not checked: the Rolling Send log has been edited since the run wrote it."},
      {"log line deleted", run, u"+: 3\r\n*: 6\r\n", {1, 2, 3},
       "Not checked: the Rolling Send log has been edited since the run wrote it."},
      {"fewer answers", run, kThreeCycleLog, {1, 2},
       "Not checked: 2 answers for 3 logged cases."},
      {"more answers", run, kThreeCycleLog, {1, 2, 3, 4},
       "Not checked: 4 answers for 3 logged cases."},
      {"no answer", run, kThreeCycleLog, {},
       "Not checked: 0 answers for 3 logged cases."},
      {"a case line that is not one", unreadable, u"+: 3\r\n-: 0\r\n*: 6\r\n+: 1\r\n",
       {1, 2, 3, 4}, "Not checked: a logged case cannot be read."},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AnswerMarks marks = MarkAnswers(c.logged, c.log, c.received);
    EXPECT_TRUE(marks.lines.empty());
    EXPECT_EQ(marks.unpaired, c.unpaired);
  }
}

// A Rolling Send that clears the log drops the cases of the run before it; one that
// logs nothing pairs with an empty paste.
TEST(MarkAnswers, OnlyTheLastRunCounts) {
  LoggedCases logged = ThreeCycleRun();
  logged.Clear();
  EXPECT_TRUE(MarkAnswers(logged, u"", {}).unpaired.empty());
  logged.Add(u"/: 0.5\r\n", u"3F800000/40000000");

  EXPECT_EQ(logged.LogText(), u"/: 0.5\r\n");
  // Both the log text and the count (3 answers for 1 case) disagree here; the log text is the one
  // reported.
  EXPECT_EQ(MarkAnswers(logged, kThreeCycleLog, {1, 2, 3}).unpaired,
            "Not checked: the Rolling Send log has been edited since the run wrote it.");
  const AnswerMarks marks = MarkAnswers(logged, u"/: 0.5\r\n", {0x3F000000u});
  ASSERT_EQ(marks.lines.size(), 1u);
  EXPECT_EQ(marks.lines[0].verdict, Verdict::kPass);
  // A count of one takes the singular "case".
  EXPECT_EQ(MarkAnswers(logged, u"/: 0.5\r\n", {1, 2}).unpaired,
            "Not checked: 2 answers for 1 logged case.");
}

// The unit received only a part of a case that Stop or a refused key cut short, so its
// answer is no failure of the unit.
TEST(MarkAnswers, CutLineIsUnchecked) {
  LoggedCases logged = ThreeCycleRun();
  // Affects only the case added last, 2 * 3, and leaves the log text as it was, so the pairing
  // still holds.
  logged.CutLast();
  const AnswerMarks marks =
      MarkAnswers(logged, kThreeCycleLog, {0x40400000u, 0x00000000u, 0x00000000u});
  ASSERT_EQ(marks.lines.size(), 3u);
  EXPECT_EQ(marks.lines[0].verdict, Verdict::kPass);
  EXPECT_EQ(marks.lines[2].verdict, Verdict::kUnchecked);
  // The expected pattern is still worked out for a cut case; only the verdict and the distance are
  // withheld.
  EXPECT_EQ(marks.lines[2].expected, 0x40C00000u);
  EXPECT_EQ(AnswerToolTip(marks.lines[2]),
            "Line 3: unchecked\nCase: 40000000*40400000\nExpected: 40C00000\n"
            "Received: 00000000\nDistance: none\n"
            "The case was cut short while it was typed: the unit did not receive it whole.");
}

TEST(AnswerToolTip, SaysTheVerdictInWords) {
  // The last answer, 40BFFFFD, is three patterns below 40C00000, which gives the negative
  // distance.
  const AnswerMarks marks =
      MarkAnswers(ThreeCycleRun(), kThreeCycleLog, {0x40400000u, 0x3F800000u, 0x40BFFFFDu});
  ASSERT_EQ(marks.lines.size(), 3u);
  EXPECT_EQ(AnswerToolTip(marks.lines[0]),
            "Line 1: pass\nCase: 3F800000+40000000\nExpected: 40400000\nReceived: 40400000\n"
            "Distance: 0 ulps");
  EXPECT_EQ(AnswerToolTip(marks.lines[1]),
            "Line 2: unchecked\nCase: 3F800000-3F800000\n"
            "Expected: none, the exact result has no pattern in this reading\n"
            "Received: 3F800000\nDistance: none");
  EXPECT_EQ(AnswerToolTip(marks.lines[2]),
            "Line 3: fail\nCase: 40000000*40400000\nExpected: 40C00000\nReceived: 40BFFFFD\n"
            "Distance: -3 ulps");
}

}  // namespace
}  // namespace fpw
