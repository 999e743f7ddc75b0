/*
 * Tests that CaseRowCheck accepts the rows of a run in whatever order they come and names the
 * first row that does not fit. CountingCases plays the run's generator, Row makes report rows that
 * match it unless told otherwise, and a table of row lists gives the index and the message
 * expected of each.
 */
#include <gtest/gtest.h>

#include <vector>

#include "check/run/CaseRowCheck.h"

namespace fpw {
namespace {

// Cases 1 to 6 of a run, each 3F800000 + the case's number.
class CountingCases : public NumberedCases {
 public:
  std::optional<NumberedCase> Next() override {
    // The run ends after six cases, which is what makes case 7 a number beyond it.
    if (made_ == 6) return std::nullopt;
    ++made_;
    return NumberedCase{made_, CaseOf(made_)};
  }
  static OperationCase CaseOf(std::uint64_t number) {
    return {Operation::kAdd, {0x3F800000u, static_cast<std::uint32_t>(number), 0}};
  }

 private:
  std::uint64_t made_ = 0;
};

// Without a test_case the row carries the run's own case of that number, so only its number can be
// at fault.
CaseResult Row(std::uint64_t number, std::optional<OperationCase> test_case = std::nullopt) {
  CaseResult row;
  row.number = number;
  row.test_case = test_case.value_or(CountingCases::CaseOf(number));
  return row;
}

struct RowsCase {
  const char* name;
  std::vector<CaseResult> rows;
  std::size_t bad_row;  // the index of the first bad row; rows.size(): none
  const char* trouble;
};

TEST(CaseRowCheck, FirstBadRowIsNamed) {
  const OperationCase other = {Operation::kMultiply, {0x3F800000u, 0x40000000u, 0}};
  const RowsCase cases[] = {
      {"OutOfOrderRowsOfTheRun", {Row(2), Row(1), Row(5), Row(3), Row(4)}, 5, ""},
      {"RowTwiceFarApart", {Row(1), Row(3), Row(2), Row(3)}, 3, "a second row of case 3"},
      {"RowOfAnotherRun",
       {Row(1), Row(4), Row(2, other)},
       2,
       "case 2 is not this run's: the row has 3F800000*40000000, the run's case 2 is "
       "3F800000+00000002"},
      {"NumberBeyondTheRun", {Row(6), Row(7)}, 1, "case 7 is not a case of this run"},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(c.name);
    CaseRowCheck check(std::make_unique<CountingCases>());
    // The row count stands for "none found". The loop runs only while `bad` keeps that value, so
    // the first trouble is the one compared.
    std::size_t bad = c.rows.size();
    std::string trouble;
    for (std::size_t i = 0; i < c.rows.size() && bad == c.rows.size(); ++i) {
      if (const std::optional<std::string> found = check.Check(c.rows[i])) {
        bad = i;
        trouble = *found;
      }
    }
    EXPECT_EQ(bad, c.bad_row);
    EXPECT_EQ(trouble, c.trouble);
  }
}

// Without a generator (a vector file's cases) only the numbers are checked.
TEST(CaseRowCheck, VectorCasesCheckOnlyNumbers) {
  CaseRowCheck check(nullptr);
  // The default case is accepted because there is no generator to compare it with. The next row
  // has other operands and is refused all the same, for its number alone.
  EXPECT_EQ(check.Check(Row(9, OperationCase{})), std::nullopt);
  EXPECT_EQ(check.Check(Row(9)), "a second row of case 9");
}

}  // namespace
}  // namespace fpw
