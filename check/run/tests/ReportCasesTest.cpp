/*
 * Tests that a report's CSV text is read back as cases, first whole and then filtered by verdict.
 */
#include <gtest/gtest.h>

#include "check/run/ReportCases.h"

namespace fpw {
namespace {

// The answers of cases 2 and 4 hold a comma and a doubled quote inside quotes, which must not
// shift the columns.
constexpr char kReport[] =
    "# seed 7\n"
    "case,port,a,op,b,expected,got,verdict,ulps,tries,answer\n"
    "1,/dev/pts/3,3F800000,+,40000000,40400000,40400000,pass,0,1,\"40400000\"\n"
    "2,/dev/pts/3,3F800000,*,40000000,40000000,40000001,fail,1,2,\"= 40000001, late\"\n"
    "3,/dev/pts/3,00000000,-,00000000,,,unchecked,,1,\"\"\n"
    "4,/dev/pts/3,3F800000,/,40000000,3F000000,,garbled,,3,\"oops\"\"\"\n";

// A run's report gives its cases back with the run's expected results; --only picks rows.
TEST(ReadReportCases, RoundTrip) {
  const VectorReadResult all = ReadReportCases(kReport, {});
  ASSERT_FALSE(all.error) << all.error->message;
  ASSERT_EQ(all.cases.size(), 4u);
  EXPECT_EQ(FormatOperationLine(all.cases[2].test_case), "00000000-00000000");
  // The empty expected field of case 3 reads as no value, not as zero.
  EXPECT_EQ(all.cases[2].expected, std::nullopt);

  const VectorReadResult failed = ReadReportCases(kReport, {Verdict::kFail, Verdict::kGarbled});
  ASSERT_EQ(failed.cases.size(), 2u);
  EXPECT_EQ(failed.cases[0].line, 4u);
  EXPECT_EQ(FormatOperationLine(failed.cases[0].test_case), "3F800000*40000000");
  EXPECT_EQ(failed.cases[0].expected, 0x40000000u);
  EXPECT_EQ(failed.cases[1].test_case.operation, Operation::kDivide);
}

}  // namespace
}  // namespace fpw
