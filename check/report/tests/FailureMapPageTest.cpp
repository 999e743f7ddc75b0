#include <gtest/gtest.h>

#include <string>

#include "check/report/FailureMapPage.h"

namespace fpw {
namespace {

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The text of one figure of the page, from its start to its end.
std::string Figure(const std::string& page, const std::string& op) {
  const std::size_t start = page.find("<figure class=\"heat-map\" data-op=\"" + op + "\">");
  if (start == std::string::npos) return "";
  return page.substr(start, page.find("</figure>", start) - start);
}

// Each operation gets a view of its own values: a grid for two operands and for fma (A*B
// against C), a row for one float operand, and for an integer operand a line saying why
// there is none.
TEST(FailureMapPage, ViewsOfEachOperation) {
  RunTally counts;
  MapTally tally;
  RunExplanation explanation(Reading::kIeee, Rounding::kNearEven);
  for (const char* line : {"3F800000+40000000", "sqrt 40800000", "fma 3F800000 40000000 40400000",
                           "i2f 00000003", "lt 3F800000 40000000"}) {
    CaseResult result;
    result.test_case = *ParseOperationLine(line);
    result.verdict = Verdict::kFail;
    result.expected = 0x40400000;
    result.got = 0x40400001;
    counts.Add(result);
    tally.Add(result);
    explanation.Add(result);
  }
  const std::string page = FailureMapPage({"a run"}, counts, tally, explanation);
  // The verdicts that fail, as the verdict table has them.
  EXPECT_NE(page.find("5 cases, 5 failed (fail, flags, unstable, no-answer or garbled).</p>"),
            std::string::npos);
  constexpr std::size_t kGrid = kFieldBins * kFieldBins;
  EXPECT_EQ(Count(Figure(page, "+"), "<g class=\"cell\""), kGrid);
  EXPECT_EQ(Count(Figure(page, "lt"), "<g class=\"cell\""), kGrid);
  const std::string fma = Figure(page, "fma");
  EXPECT_EQ(Count(fma, "<g class=\"cell\""), kGrid);
  EXPECT_NE(fma.find("exponent field of A*B, the sum of the exponents of A and B"),
            std::string::npos);
  EXPECT_NE(fma.find("exponent field of C"), std::string::npos);
  const std::string sqrt = Figure(page, "sqrt");
  EXPECT_EQ(Count(sqrt, "<g class=\"cell\""), static_cast<std::size_t>(kFieldBins));
  EXPECT_EQ(Count(sqrt, "data-b="), 0u);
  EXPECT_EQ(Figure(page, "i2f"), "");
  EXPECT_NE(page.find("<p class=\"no-map\" data-op=\"i2f\">i2f: the operand is an integer"),
            std::string::npos);
  // The failures list every operand an operation takes, under its name.
  EXPECT_NE(page.find("<td>fma A</td>"), std::string::npos);
  EXPECT_NE(page.find("<td>C</td>"), std::string::npos);
  EXPECT_NE(page.find("<th>sqrt</th>"), std::string::npos);
}

}  // namespace
}  // namespace fpw
