#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/link/CaseLineFormat.h"

namespace fpw {
namespace {

UnitWords CommandWords() {
  UnitWords words;
  std::string error;
  for (const char* info : {"+=ADD", "-=SUB", "*=MUL", "/=DIV"}) {
    EXPECT_TRUE(words.AddOperatorName(info, error)) << error;
  }
  for (const char* info :
       {"near_even=RNE", "near_maxMag=RMM", "minMag=RTZ", "min=RDN", "max=RUP"}) {
    EXPECT_TRUE(words.AddRoundingName(info, error)) << error;
  }
  return words;
}

TEST(CaseLineFormat, SentBytes) {
  struct Row {
    const char* format;
    TestCase test_case;
    Rounding rounding;
    std::uint64_t number;
    const char* line;
  };
  const Row rows[] = {
      {"{a}{op}{b}", {0x0000ABCD, '/', 0xFFFFFFFF}, Rounding::kMax, 1, "0000ABCDDIVFFFFFFFF"},
      {"{op} {a} {b} {rm}",
       {0x3F800000, '*', 0x40000000},
       Rounding::kMinMag,
       7,
       "MUL 3F800000 40000000 RTZ"},
      {"#{n}: {a} {op} {b}",
       {1, '-', 2},
       Rounding::kMin,
       18446744073709551615u,
       "#18446744073709551615: 00000001 SUB 00000002"},
      {"{{{a}}} }}{{", {1, '+', 2}, Rounding::kNearEven, 1, "{00000001} }{"},
      {"", {1, '+', 2}, Rounding::kNearEven, 1, ""},
  };
  const Rounding all[] = {Rounding::kNearEven, Rounding::kNearMaxMag, Rounding::kMinMag,
                          Rounding::kMin, Rounding::kMax};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.format);
    std::string error;
    const auto format = CaseLineFormat::Parse(row.format, CommandWords(), all, error);
    ASSERT_TRUE(format) << error;
    EXPECT_EQ(format->Line(row.test_case, row.rounding, row.number), row.line);
  }
}

TEST(CaseLineFormat, DefaultSpellsTheSymbols) {
  std::string error;
  const auto format = CaseLineFormat::Parse(CaseLineFormat::kDefault, UnitWords(), {}, error);
  ASSERT_TRUE(format);
  EXPECT_FALSE(format->UsesRounding());
  EXPECT_EQ(format->Line({0x3F800000, '*', 0x40000000}, Rounding::kMin, 3), "3F800000*40000000");
}

TEST(CaseLineFormat, Refused) {
  struct Row {
    const char* format;
    const char* error;
  };
  const Row rows[] = {
      {"{a}{op}{b}{c}", "{c}: the operators + - * / take no third operand"},
      {"{a} {x}", "unknown field {x}"},
      {"{a", "a { without its } (write {{ for a brace)"},
      {"a}", "a } without its { (write }} for a brace)"},
      {"{op} {a} {b} {rm}", "{rm}: no --rm-name for min"},
  };
  UnitWords words;
  std::string error;
  ASSERT_TRUE(words.AddRoundingName("near_even=RNE", error));
  const Rounding modes[] = {Rounding::kNearEven, Rounding::kMin};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.format);
    EXPECT_FALSE(CaseLineFormat::Parse(row.format, words, modes, error));
    EXPECT_EQ(error, row.error);
  }
}

TEST(UnitWords, BadSpellings) {
  UnitWords words;
  std::string error;
  EXPECT_FALSE(words.AddOperatorName("x=TIMES", error));
  EXPECT_FALSE(words.AddOperatorName("+ADD", error));
  EXPECT_FALSE(words.AddRoundingName("nearest=RNE", error));
  EXPECT_EQ(error, "not MODE=TEXT with MODE a rounding mode: 'nearest=RNE'");
  EXPECT_TRUE(words.AddOperatorName("-==", error));
  EXPECT_EQ(words.OperatorName('-'), "=");
}

}  // namespace
}  // namespace fpw
