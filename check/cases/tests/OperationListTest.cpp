#include <gtest/gtest.h>

#include <map>
#include <string>

#include "check/cases/CaseSourceFactory.h"
#include "check/cases/OperationList.h"

namespace fpw {
namespace {

// --ops as given, as stored, and the operations drawn from.
TEST(NormalOperationList, SetsAndLists) {
  struct Row {
    const char* text;
    const char* ops;
    std::vector<Operation> operations;
  };
  constexpr auto kAdd = Operation::kAdd;
  const Row rows[] = {
      {"+-*/", "+-*/", {kAdd, Operation::kSubtract, Operation::kMultiply, Operation::kDivide}},
      {"++x", "++x", {kAdd, kAdd, kAdd}},
      // A list of the four operators is their set, which draws the cases it always has.
      {"add,*", "+*", {kAdd, Operation::kMultiply}},
      {"sqrt", "sqrt", {Operation::kSqrt}},
      {"sqrt,+,sqrt", "sqrt,+,sqrt", {Operation::kSqrt, kAdd, Operation::kSqrt}},
      {"fma,eq_signaling", "fma,eq_signaling", {Operation::kFma, Operation::kEqSignaling}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::string error;
    const std::optional<std::string> ops = NormalOperationList(row.text, error);
    ASSERT_TRUE(ops) << error;
    EXPECT_EQ(*ops, row.ops);
    EXPECT_EQ(OperationsOf(*ops), row.operations);
  }
  std::string error;
  EXPECT_FALSE(NormalOperationList("sqrt,,fma", error));
  EXPECT_EQ(error, "not an operation: ''");
}

// A level takes each operation's own count; a list of different shapes takes them in turn.
TEST(MakeCaseSource, LevelsOfEveryShape) {
  EXPECT_EQ(GeneratedCaseCount(CaseGenerator::kLevel1, "sqrt,i2f,+,fma"),
            600u + 372u + 46'464u + 6'133'248u);
  EXPECT_EQ(GeneratedCaseCount(CaseGenerator::kLevel2, "rint,u2f"), 8'800u + 15'500u);
  EXPECT_EQ(GeneratedCaseCount(CaseGenerator::kExhaustive, "sqrt,f2i"), std::uint64_t{2} << 32);
  EXPECT_EQ(GeneratedCaseCount(CaseGenerator::kUniform, "sqrt"), std::nullopt);
  const auto source = MakeCaseSource(CaseGenerator::kLevel1, "sqrt,fma,+", 1, false);
  std::vector<Operation> first;
  for (int i = 0; i < 4; ++i) first.push_back(source->Next()->operation);
  EXPECT_EQ(first, (std::vector<Operation>{Operation::kSqrt, Operation::kFma, Operation::kAdd,
                                           Operation::kSqrt}));
}

std::map<Operation, int> CountUniformOperations(const std::string& ops, int cases) {
  const auto source = MakeCaseSource(CaseGenerator::kUniform, ops, 7, true);
  std::map<Operation, int> counts;
  for (int i = 0; i < cases; ++i) ++counts[source->Next()->operation];
  return counts;
}

// A uniform set picks among its code points, not its bytes; each character other than
// + - * / stands for +. The bounds are about six standard deviations wide.
TEST(MakeCaseSource, UniformSetCharactersAreCodePoints) {
  const std::map<Operation, int> counts = CountUniformOperations("\u00D7\u00F7-x", 40'000);
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_NEAR(counts.at(Operation::kAdd), 30'000, 500);
  EXPECT_NEAR(counts.at(Operation::kSubtract), 10'000, 500);
  EXPECT_EQ(CountUniformOperations("/", 100),
            (std::map<Operation, int>{{Operation::kDivide, 100}}));
}

}  // namespace
}  // namespace fpw
