#include <gtest/gtest.h>

#include "check/link/AnswerMatcher.h"
#include "check/link/CaseJudge.h"

namespace fpw {
namespace {

struct JudgeCase {
  const char* test_case;  // as its default line writes it
  const char* answer;     // the unit's line, read by the default rule
  Verdict verdict;
};

// Two ulps pass as close for binary32 results only: comparisons and integers match exactly,
// and a lone digit answers a comparison and no other case.
TEST(CaseJudge, ResultKinds) {
  const JudgeCase cases[] = {
      {"lt 3F800000 40000000", "1", Verdict::kPass},
      {"lt 3F800000 40000000", "0", Verdict::kFail},
      {"le_quiet 7FC00000 3F800000", "= 0", Verdict::kPass},
      {"sqrt 40800000", "40000001", Verdict::kClose},
      {"sqrt 3F800000", "1", Verdict::kGarbled},
      {"3F800000+3F800000", "0", Verdict::kGarbled},
      {"f2i 40400000", "00000003", Verdict::kPass},
      {"f2i 40400000", "00000004", Verdict::kFail},
      // A NaN's pattern is no NaN among integers: 7FFFFFFF is not 7FC00000.
      {"f2i 7FC00000", "7FC00000", Verdict::kFail},
      {"i2f 00000003", "40400001", Verdict::kClose},
  };
  const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 2);
  const AnswerMatcher matcher;
  for (const JudgeCase& c : cases) {
    SCOPED_TRACE(std::string(c.test_case) + " <- " + c.answer);
    const NumberedCase numbered{1, *ParseOperationLine(c.test_case)};
    const LineMeaning meaning = matcher.Read(c.answer, [](std::string_view) { return false; });
    const CaseResult row = judge.Judge(numbered, UnitAnswer{c.answer, meaning}, "p");
    EXPECT_EQ(row.verdict, c.verdict);
    EXPECT_EQ(row.test_case, numbered.test_case);
  }
}

// The flags are the model's for every operation, round to odd among the modes.
TEST(CaseJudge, FlagsOfEveryOperation) {
  std::string error;
  const auto matcher =
      AnswerMatcher::Parse("^= (?<z>[0-9A-F]{1,8}) (?<flags>[0-9A-F]{2})$", std::nullopt, error);
  ASSERT_TRUE(matcher) << error;
  const CaseJudge judge(Reading::kIeee, Rounding::kOdd, 0);
  const auto verdict = [&](const char* test_case, const char* answer) {
    const NumberedCase numbered{1, *ParseOperationLine(test_case)};
    const LineMeaning meaning = matcher->Read(answer, [](std::string_view) { return false; });
    return judge.Judge(numbered, UnitAnswer{answer, meaning}, "p").verdict;
  };
  EXPECT_EQ(verdict("lt 7FC00000 3F800000", "= 0 10"), Verdict::kPass);
  EXPECT_EQ(verdict("lt 7FC00000 3F800000", "= 0 00"), Verdict::kFlags);
  EXPECT_EQ(verdict("fma 3F800000 33800000 3F800000", "= 3F800001 01"), Verdict::kPass);
  EXPECT_EQ(verdict("f2i 3FC00000", "= 00000001 01"), Verdict::kPass);
}

// Against a vector file's results, the flags are the file's where it gives them, in any
// reading, and unjudged where it gives none; the model's flags play no part.
TEST(CaseJudge, FlagsOfAVectorFile) {
  std::string error;
  const auto matcher =
      AnswerMatcher::Parse("^= (?<z>[0-9A-F]{1,8}) (?<flags>[0-9A-F]{2})$", std::nullopt, error);
  ASSERT_TRUE(matcher) << error;
  struct FileCase {
    const char* name;
    Reading reading;
    std::optional<std::uint8_t> file_flags;
    const char* answer;
    Verdict verdict;
    std::optional<std::uint8_t> expected_flags;
    std::optional<std::uint8_t> got_flags;
  };
  // 1 / 3 is inexact: the model's flags would be 01.
  const FileCase cases[] = {
      {"flags agree", Reading::kIeee, 0x01, "= 3EAAAAAB 01", Verdict::kPass, 0x01, 0x01},
      {"flags differ", Reading::kIeee, 0x01, "= 3EAAAAAB 00", Verdict::kFlags, 0x01, 0x00},
      {"the file's, not the model's", Reading::kIeee, 0x00, "= 3EAAAAAB 00", Verdict::kPass, 0x00,
       0x00},
      {"in the workbench reading", Reading::kWorkbench, 0x01, "= 3EAAAAAB 00", Verdict::kFlags,
       0x01, 0x00},
      {"a wrong result stays fail", Reading::kIeee, 0x01, "= 3EAAAAAA 00", Verdict::kFail, 0x01,
       0x00},
      {"no flags in the file", Reading::kIeee, std::nullopt, "= 3EAAAAAB 00", Verdict::kPass,
       std::nullopt, std::nullopt},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CaseJudge judge(c.reading, Rounding::kNearEven, 0);
    NumberedCase numbered{1, *ParseOperationLine("3F800000/40400000")};
    numbered.expected_given = true;
    numbered.expected = 0x3EAAAAAB;
    numbered.expected_flags = c.file_flags;
    const LineMeaning meaning = matcher->Read(c.answer, [](std::string_view) { return false; });
    const CaseResult row = judge.Judge(numbered, UnitAnswer{c.answer, meaning}, "p");
    EXPECT_EQ(row.verdict, c.verdict);
    EXPECT_EQ(row.expected_flags, c.expected_flags);
    EXPECT_EQ(row.got_flags, c.got_flags);
  }
}

// The expected results are the platform's; with exact NaNs a NaN answer passes only as the
// platform's NaN, without them as any NaN.
TEST(CaseJudge, PlatformNaNs) {
  const JudgeCase cases[] = {
      {"7FC00001+3F800000", "7FC00001", Verdict::kPass},
      {"7FC00001+3F800000", "7FC00000", Verdict::kFail},
      {"sqrt BF800000", "FFC00000", Verdict::kPass},
      {"sqrt BF800000", "7FC00000", Verdict::kFail},
      {"fma 7FC00001 3F800000 7FC00003", "7FC00001", Verdict::kPass},
      {"rint 3FC00000", "40000000", Verdict::kPass},
      {"min 7FC00000 3F800000", "3F800000", Verdict::kPass},
  };
  const AnswerMatcher matcher;
  const Platform x86 = PlatformOf(Architecture::kX86);
  for (const bool exact_nan : {false, true}) {
    const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 1, x86, exact_nan);
    for (const JudgeCase& c : cases) {
      SCOPED_TRACE(std::string(c.test_case) + " <- " + c.answer + (exact_nan ? " exact" : ""));
      const NumberedCase numbered{1, *ParseOperationLine(c.test_case)};
      const LineMeaning meaning = matcher.Read(c.answer, [](std::string_view) { return false; });
      const CaseResult row = judge.Judge(numbered, UnitAnswer{c.answer, meaning}, "p");
      EXPECT_EQ(row.verdict, exact_nan ? c.verdict : Verdict::kPass);
      EXPECT_EQ(judge.Accepts(numbered.test_case.operation, *row.expected, *row.got),
                row.verdict == Verdict::kPass);
    }
  }
  const NumberedCase sum{1, *ParseOperationLine("7FC00001+3F800000")};
  EXPECT_EQ(CaseJudge(Reading::kIeee, Rounding::kNearEven, 0, x86).Expected(sum), 0x7FC00001u);
  EXPECT_EQ(CaseJudge(Reading::kIeee, Rounding::kNearEven, 0).Expected(sum), 0x7FC00000u);
}

// Answers that many cases share cannot tell which case they answer.
TEST(CaseJudge, Distinctive) {
  struct Row {
    Operation operation;
    std::uint32_t got;
    bool distinctive;
  };
  const Row rows[] = {
      {Operation::kLt, 1, false},           {Operation::kEq, 0, false},
      {Operation::kF2i, 0x00000000, false}, {Operation::kF2i, 0x7FFFFFFF, false},
      {Operation::kF2i, 0x80000000, false}, {Operation::kF2u, 0xFFFFFFFF, false},
      {Operation::kF2i, 0x00000003, true},  {Operation::kSqrt, 0x7FC00000, false},
      {Operation::kSqrt, 0x40000000, true}, {Operation::kAdd, 0x00000000, false},
  };
  const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(InfoOf(row.operation).name) + " " + std::to_string(row.got));
    EXPECT_EQ(judge.Distinctive(row.operation, row.got), row.distinctive);
  }
}

}  // namespace
}  // namespace fpw
