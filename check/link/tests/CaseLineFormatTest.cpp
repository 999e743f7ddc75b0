/*
 * Checks the line sent for a case. UnitWords collects a unit's own spellings of operators and
 * rounding modes, CaseLineFormat::Parse checks a format against them and against the modes and
 * operations of the run, and Line then fills in one case. Names must therefore be added before
 * Parse or Default is called. The tests cover the lines written, the default format, and the exact
 * messages for refused formats and spellings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/link/CaseLineFormat.h"

namespace fpw {
namespace {

// Names for four operators and five rounding modes. Round to odd has none, so a test that combines
// {rm} with that mode must add one first. The checks are EXPECT because ASSERT works only in
// functions returning void.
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

// A case as its default line writes it.
OperationCase Case(const char* line) { return *ParseOperationLine(line); }

TEST(CaseLineFormat, SentBytes) {
  struct Row {
    const char* format;
    const char* test_case;
    Rounding rounding;
    std::uint64_t number;
    const char* line;
  };
  // Doubled braces stand for one: "{{{a}}} }}{{" reads as {{, {a}, }}, a space, }}, {{ and gives
  // "{00000001} }{". The number 18446744073709551615 is the largest 64-bit value and must be
  // written in full. An operation without a given name, such as lt_quiet, is written under its
  // own.
  const Row rows[] = {
      {"{a}{op}{b}", "0000ABCD/FFFFFFFF", Rounding::kMax, 1, "0000ABCDDIVFFFFFFFF"},
      {"{op} {a} {b} {rm}", "3F800000*40000000", Rounding::kMinMag, 7, "MUL 3F800000 40000000 RTZ"},
      {"#{n}: {a} {op} {b}", "00000001-00000002", Rounding::kMin, 18446744073709551615u,
       "#18446744073709551615: 00000001 SUB 00000002"},
      {"{{{a}}} }}{{", "00000001+00000002", Rounding::kNearEven, 1, "{00000001} }{"},
      {"", "00000001+00000002", Rounding::kNearEven, 1, ""},
      // {operands} writes as many as the operation takes; {c} writes the third.
      {"{op} {operands} {rm}", "sqrt 40800000", Rounding::kOdd, 2, "SQRT 40800000 ROD"},
      {"{op} {operands}", "fma 3F800000 40000000 40400000", Rounding::kNearEven, 3,
       "FMA 3F800000 40000000 40400000"},
      {"{op} {operands}", "3F800000+40000000", Rounding::kNearEven, 4, "ADD 3F800000 40000000"},
      {"{c}{a}", "fma 3F800000 40000000 40400000", Rounding::kNearEven, 5, "404000003F800000"},
      {"{op} {operands}", "lt_quiet 3F800000 40000000", Rounding::kNearEven, 6,
       "lt_quiet 3F800000 40000000"},
  };
  UnitWords words = CommandWords();
  std::string error;
  ASSERT_TRUE(words.AddOperatorName("sqrt=SQRT", error));
  ASSERT_TRUE(words.AddOperatorName("fma=FMA", error));
  // Needed because `all` includes round to odd: a format with {rm} is refused if a mode of the run
  // has no name.
  ASSERT_TRUE(words.AddRoundingName("odd=ROD", error));
  const Rounding all[] = {Rounding::kNearEven, Rounding::kNearMaxMag, Rounding::kMinMag,
                          Rounding::kMin,      Rounding::kMax,        Rounding::kOdd};
  // The fused operation must be listed for {c} to be accepted. Line itself also writes operations
  // that are not listed here, such as sqrt and lt_quiet.
  const Operation operations[] = {Operation::kAdd, Operation::kFma};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.format);
    const auto format = CaseLineFormat::Parse(row.format, words, all, operations, error);
    ASSERT_TRUE(format) << error;
    EXPECT_EQ(format->Line(Case(row.test_case), row.rounding, row.number), row.line);
  }
}

// The default sends every case its own case line, as the operations' spellings give it.
TEST(CaseLineFormat, DefaultIsTheCaseLine) {
  UnitWords words;
  std::string error;
  ASSERT_TRUE(words.AddOperatorName("max=FMAX", error));
  const CaseLineFormat format = CaseLineFormat::Default(words);
  // The default line has no place for the mode, so the Rounding::kMin passed below leaves no trace
  // in the text, and neither does the number 3.
  EXPECT_FALSE(format.UsesRounding());
  for (const char* line : {"3F800000*40000000", "sqrt 40800000", "fma 3F800000 40000000 40400000",
                           "i2f FFFFFFFF", "eq_signaling 7FC00000 00000000"}) {
    EXPECT_EQ(format.Line(Case(line), Rounding::kMin, 3), line);
  }
  // A given name replaces the operation's own in the default line too.
  EXPECT_EQ(format.Line(Case("max 3F800000 40000000"), Rounding::kMin, 3),
            "FMAX 3F800000 40000000");
}

TEST(CaseLineFormat, Refused) {
  struct Row {
    const char* format;
    const char* error;
  };
  const Row rows[] = {
      {"{a}{op}{b}{c}", "{c}: no operation of the run takes a third operand"},
      {"{a} {x}", "unknown field {x}"},
      {"{a", "a { without its } (write {{ for a brace)"},
      {"a}", "a } without its { (write }} for a brace)"},
      {"{op} {a} {b} {rm}", "{rm}: no --rm-name for min"},
  };
  UnitWords words;
  std::string error;
  // Only one of the two modes below gets a name, so the {rm} row fails on min. The missing
  // operator names are no error.
  ASSERT_TRUE(words.AddRoundingName("near_even=RNE", error));
  const Rounding modes[] = {Rounding::kNearEven, Rounding::kMin};
  // Neither operation has a third operand, which refuses {c}. {b} passes although sqrt takes one
  // operand, since add takes two.
  const Operation operations[] = {Operation::kSqrt, Operation::kAdd};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.format);
    EXPECT_FALSE(CaseLineFormat::Parse(row.format, words, modes, operations, error));
    EXPECT_EQ(error, row.error);
  }
}

TEST(UnitWords, BadSpellings) {
  UnitWords words;
  std::string error;
  EXPECT_FALSE(words.AddOperatorName("x=TIMES", error));
  EXPECT_EQ(error, "not OP=TEXT with OP an operation's name or symbol: 'x=TIMES'");
  // Without an equals sign there is nothing to split the operator from its text.
  EXPECT_FALSE(words.AddOperatorName("+ADD", error));
  EXPECT_FALSE(words.AddRoundingName("nearest=RNE", error));
  EXPECT_EQ(error, "not MODE=TEXT with MODE a rounding mode: 'nearest=RNE'");
  // The first equals sign after the operator ends it and the rest is the text, so a unit's word
  // may itself be "=".
  EXPECT_TRUE(words.AddOperatorName("-==", error));
  EXPECT_EQ(words.OperatorName(Operation::kSubtract), "=");
}

}  // namespace
}  // namespace fpw
