#include <gtest/gtest.h>

#include <span>
#include <string>

#include "standin/CaseResponder.h"

namespace fpw {
namespace {

struct Exchange {
  const char* line;
  // The whole output for the line, line end included; "" means the responder must stay silent.
  const char* answer;
};

// One responder takes all the lines in order and appends to one string. A dropped answer therefore
// shows only as missing text, and the position of a line decides which counted fault it meets.
std::string Answers(const ResponderSettings& settings, std::initializer_list<const char*> lines) {
  CaseResponder responder(settings);
  std::string out;
  for (const char* line : lines) responder.Respond(line, out);
  return out;
}

// Rounding, integer overflow and faults keep their defaults. With LF as the line end, each
// expected answer ends in a single "\n".
ResponderSettings IeeeUnit(Dialect dialect) {
  ResponderSettings settings;
  settings.dialect = dialect;
  settings.reading = Reading::kIeee;
  settings.line_end = LineEnd::kLf;
  return settings;
}

// Each exchange on a fresh responder, so that no fault counts across them.
void ExpectExchanges(const ResponderSettings& settings, std::span<const Exchange> exchanges) {
  for (const Exchange& exchange : exchanges) {
    // Every row fails at the same source line, so the trace is what tells which request went
    // wrong.
    SCOPED_TRACE(exchange.line);
    EXPECT_EQ(Answers(settings, {exchange.line}), exchange.answer);
  }
}

// In this dialect hex digits may be in either case, but an operation's name must be lower case and
// followed by exactly one space: "SQRT 40800000" and "sqrt  40800000" are both refused. Addition
// exists only as the operator, so "add" is no case. Answers carry no flags, and a comparison
// answers one digit. An empty line gets nothing, not even an error.
TEST(CaseResponder, CaseLinesOfEveryOperation) {
  const Exchange exchanges[] = {
      {"3F800000+40000000", "40400000\n"},
      {"3f800000/00000000", "7F800000\n"},
      {"sqrt 40800000", "40000000\n"},
      {"sqrt bf800000", "7FC00000\n"},                   // a negative number, and lower-case hex
      {"fma 3F800000 40000000 40400000", "40A00000\n"},  // 1 x 2 + 3
      {"rem 40400000 40000000", "BF800000\n"},           // 3 rem 2: the quotient 1.5 goes to 2
      {"min 00000000 80000000", "80000000\n"},
      {"max 7FC00000 BF800000", "BF800000\n"},  // a NaN gives the other operand
      {"eq 3F800000 3F800000", "1\n"},
      {"lt 40000000 3F800000", "0\n"},
      {"le 3F800000 3F800000", "1\n"},
      {"eq_signaling 7FC00000 7FC00000", "0\n"},
      {"lt_quiet 3F800000 40000000", "1\n"},
      {"le_quiet 7FC00000 3F800000", "0\n"},
      {"f2i C0200000", "FFFFFFFE\n"},  // -2.5 to even: -2
      {"f2u 4F800000", "FFFFFFFF\n"},  // 2^32: above the range
      {"i2f FFFFFFFF", "BF800000\n"},
      {"u2f FFFFFFFF", "4F800000\n"},
      {"rint BE800000", "80000000\n"},  // -0.25 keeps its sign
      {"SQRT 40800000", "error: not a case\n"},
      {"sqrt 40800000 40800000", "error: not a case\n"},
      {"fma 3F800000 40000000", "error: not a case\n"},
      {"add 3F800000 40000000", "error: not a case\n"},
      {"sqrt  40800000", "error: not a case\n"},
      {"", ""},
  };
  ExpectExchanges(IeeeUnit(Dialect::kCaseLines), exchanges);
}

// In a format the lines are the format model's, operands and answers as wide as it; the
// faults that keep an answer's bits still fall on their cases.
TEST(CaseResponder, CaseLinesInAFormat) {
  ResponderSettings settings = IeeeUnit(Dialect::kCaseLines);
  settings.format = Format::kF16;
  const Exchange exchanges[] = {
      {"add 3C00 4000", "4200\n"},
      {"sqrt bc00", "7E00\n"},
      {"f2i64 7C00", "7FFFFFFFFFFFFFFF\n"},
      {"lt 3C00 4000", "1\n"},
      {"f32_to_f16 3F800000", "3C00\n"},  // a conversion takes its operand in FROM
      {"f16_to_e4m3 5F00", "7E\n"},       // 448
      {"add 3F800000 40000000", "error: not a case\n"},
      {"3C00+4000", "error: not a case\n"},
  };
  ExpectExchanges(settings, exchanges);
  settings.format = Format::kE4m3;
  const Exchange eight_bit[] = {
      {"add 38 38", "error: e4m3 has conversions only\n"},
      {"e4m3_to_f32 7E", "43E00000\n"},
  };
  ExpectExchanges(settings, eight_bit);
  settings.format = Format::kF64;
  settings.faults.drop_every = 2;
  settings.faults.duplicate_every = 3;
  EXPECT_EQ(Answers(settings, {"add 3FF0000000000000 3FF0000000000000", "sqrt 4010000000000000",
                               "sqrt 4010000000000000"}),
            "4000000000000000\n4000000000000000\n4000000000000000\n");
}

// An answer here is "=", the result and the exception flags as two hex digits. The rows show the
// bits: 01 inexact, 08 division by zero, 10 invalid, and 05 for an overflow, which is inexact as
// well. Names and modes may be in either case, and extra spaces or tabs are skipped. A last word
// may set the rounding for that line; without one the unit's mode applies, so 7F7FFFFF x 2 gives
// infinity to nearest but stays at 7F7FFFFF with RTZ.
TEST(CaseResponder, WordsOfEveryOperation) {
  const Exchange exchanges[] = {
      {"ADD 3F800000 40000000", "= 40400000 00\n"},
      {"div 3f800000 40400000 rtz", "= 3EAAAAAA 01\n"},
      {"DIV 3F800000 40400000 RUP", "= 3EAAAAAB 01\n"},
      {"MUL 7F7FFFFF 40000000 RTZ", "= 7F7FFFFF 05\n"},
      {"MUL 7F7FFFFF 40000000", "= 7F800000 05\n"},
      {"  SUB\t7F800000  7F800000  ", "= 7FC00000 10\n"},
      {"DIV 3F800000 00000000 RMM", "= 7F800000 08\n"},
      {"ADD 3F800000 33800000 ROD", "= 3F800001 01\n"},  // 1 + 2^-24: cut, then the odd bit
      {"SQRT 40000000 RUP", "= 3FB504F4 01\n"},
      {"sqrt 80000000", "= 80000000 00\n"},
      {"FMA 3F800000 3F800000 BF800000 RDN", "= 80000000 00\n"},  // exact cancellation in min
      {"FMA 7F7FFFFF 40000000 00000000 ROD", "= 7F7FFFFF 05\n"},  // odd overflows to the largest
      {"REM 40A00000 40000000", "= 3F800000 00\n"},  // 5 rem 2: the quotient 2.5 goes to 2
      {"MIN 7F800001 3F800000", "= 3F800000 10\n"},  // a signalling NaN is invalid
      {"MAX 80000000 00000000", "= 00000000 00\n"},
      {"EQ 7FC00000 3F800000", "= 0 00\n"},
      {"LT 7FC00000 3F800000", "= 0 10\n"},
      {"LE 3F800000 3F800000", "= 1 00\n"},
      {"EQ_SIGNALING 7FC00000 7FC00000", "= 0 10\n"},
      {"lt_quiet 3F800000 40000000", "= 1 00\n"},
      {"LE_QUIET 7FC00000 3F800000", "= 0 00\n"},
      {"F2I 4F000000", "= 7FFFFFFF 10\n"},  // 2^31: above the range
      {"F2I CF000000", "= 80000000 00\n"},
      {"F2I 3FF00000 ROD", "= 00000001 01\n"},  // 1.875: odd goes toward zero
      {"F2U BF000000", "= 00000000 01\n"},      // -0.5 rounds to 0
      {"F2U BF800000", "= 00000000 10\n"},
      {"I2F 7FFFFFFF", "= 4F000000 01\n"},
      {"U2F FFFFFFFF RTZ", "= 4F7FFFFF 01\n"},
      {"RINT 3FC00000", "= 40000000 01\n"},
      {"RINT 3FC00000 ROD", "= 3F800000 01\n"},
      {"SQRT 40800000 40800000", "error: not a case\n"},
      {"FMA 3F800000 40000000", "error: not a case\n"},
      {"F2I 3FC00000 NEAR", "error: not a case\n"},
      {"ADD 3F800000 40000000 RNE X", "error: not a case\n"},
      {"MOD 3F800000 40000000", "error: not a case\n"},
      {"3F800000+40000000", "error: not a case\n"},
      {"", ""},
  };
  ExpectExchanges(IeeeUnit(Dialect::kWords), exchanges);
}

TEST(CaseResponder, UnitModeAndOverflowPolicy) {
  ResponderSettings settings = IeeeUnit(Dialect::kWords);
  settings.rounding = Rounding::kOdd;
  settings.platform.int_overflow = IntOverflow::kX86;
  const Exchange exchanges[] = {
      {"ADD 3F800000 33800000", "= 3F800001 01\n"},
      {"ADD 3F800000 33800000 RNE", "= 3F800000 01\n"},  // the line's mode wins
      {"F2I 4F000000", "= 80000000 10\n"},
      {"F2I 7FC00000", "= 80000000 10\n"},
      {"F2I CF000001", "= 80000000 10\n"},
      {"F2U 4F800000", "= FFFFFFFF 10\n"},
  };
  ExpectExchanges(settings, exchanges);
}

// An x86 unit's NaNs and min, nearbyint, and conversions that do not signal inexact.
TEST(CaseResponder, PlatformChoices) {
  ResponderSettings settings = IeeeUnit(Dialect::kWords);
  settings.platform = PlatformOf(Architecture::kX86);
  settings.platform.exact_conversions = false;
  const Exchange exchanges[] = {
      {"SQRT BF800000", "= FFC00000 10\n"},         {"ADD 7F800001 FFC00002", "= 7FC00001 10\n"},
      {"MIN 00000000 80000000", "= 80000000 00\n"}, {"NEARBYINT 3FC00000", "= 40000000 00\n"},
      {"RINT 3FC00000", "= 40000000 01\n"},         {"F2I 3FC00000", "= 00000002 00\n"},
      {"F2I BE800000 ROD", "= FFFFFFFF 00\n"},
  };
  ExpectExchanges(settings, exchanges);
}

// The workbench reading has no exceptions, NaNs or integers: a named operation is refused
// in a line that says what it needs, and is not counted as a case.
TEST(CaseResponder, WorkbenchRefusesNamedOperations) {
  // The reading is left at its default, the workbench one, which is what brings the refusals.
  ResponderSettings settings;
  settings.line_end = LineEnd::kLf;
  // Shows that refusals are not counted: the two additions are cases 1 and 2, so only the second
  // is wrong, 40400001. Had the sqrt counted, the first addition would have been case 2 and come
  // out wrong.
  settings.faults.wrong_every = 2;
  EXPECT_EQ(Answers(settings, {"sqrt 40800000", "3F800000+40000000", "eq 3F800000 3F800000",
                               "3F800000+40000000"}),
            "error: sqrt needs --model ieee\n40400000\nerror: eq needs --model ieee\n40400001\n");
  settings.dialect = Dialect::kWords;
  // The refusal gives the operation in lower case even when the words dialect received it in upper
  // case.
  EXPECT_EQ(Answers(settings, {"F2I 3F800000 RTZ"}), "error: f2i needs --model ieee\n");
}

TEST(CaseResponder, FaultsOnNamedOperations) {
  struct FaultCase {
    const char* name;
    Dialect dialect;
    std::uint32_t FaultSettings::*every;  // set to 1: on every case, or once on the first
    const char* line;
    const char* answer;
  };
  // clang-format off
  const FaultCase cases[] = {
      {"wrong binary32", Dialect::kCaseLines, &FaultSettings::wrong_every, "sqrt 40800000",
       "40000001\n"},
      {"wrong NaN", Dialect::kCaseLines, &FaultSettings::wrong_every, "sqrt BF800000",
       "7F800000\n"},
      {"wrong integer", Dialect::kCaseLines, &FaultSettings::wrong_every, "f2i 3FC00000",
       "00000003\n"},
      {"wrong comparison", Dialect::kWords, &FaultSettings::wrong_every, "LT 3F800000 40000000",
       "= 0 00\n"},
      {"wrong flags", Dialect::kWords, &FaultSettings::wrong_flags_every, "SQRT 40800000",
       "= 40000000 01\n"},
      {"duplicate", Dialect::kCaseLines, &FaultSettings::duplicate_every, "eq 3F800000 3F800000",
       "1\n1\n"},
      {"garble", Dialect::kCaseLines, &FaultSettings::garble_every, "rint 3FC00000",
       "error: overflow\n"},
      {"drop", Dialect::kWords, &FaultSettings::drop_every, "FMA 3F800000 40000000 40400000", ""},
      {"sign flipped", Dialect::kCaseLines, &FaultSettings::flip_sign_every, "sqrt 40800000",
       "C0000000\n"},
      {"sign flipped integer", Dialect::kCaseLines, &FaultSettings::flip_sign_every,
       "f2i 3FC00000", "80000002\n"},
      {"sign flipped comparison", Dialect::kWords, &FaultSettings::flip_sign_every,
       "LT 3F800000 40000000", "= 0 00\n"},
      // A NaN with its sign flipped is still a NaN, which a checker takes for right.
      {"sign flipped NaN", Dialect::kCaseLines, &FaultSettings::flip_sign_every, "sqrt BF800000",
       "FFC00000\n"},
      {"wrong once", Dialect::kCaseLines, &FaultSettings::wrong_once, "sqrt 40800000",
       "C0000000\n"},
      // Wrong once is wrong in every reading: a NaN becomes an infinity.
      {"wrong once NaN", Dialect::kWords, &FaultSettings::wrong_once, "SQRT BF800000",
       "= 7F800000 10\n"},
      {"garble once", Dialect::kCaseLines, &FaultSettings::garble_once, "rint 3FC00000",
       "error: overflow\n"},
  };
  // clang-format on
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResponderSettings settings = IeeeUnit(c.dialect);
    settings.faults.*c.every = 1;
    EXPECT_EQ(Answers(settings, {c.line}), c.answer);
  }
}

// A comparison answers the constant's last bit, as one digit.
TEST(CaseResponder, AnswerConstantOnNamedOperations) {
  ResponderSettings settings = IeeeUnit(Dialect::kCaseLines);
  // The last bit is 1, so "lt 40000000 3F800000" answers 1 although 2 < 1 is false; the conversion
  // gets the whole pattern.
  settings.faults.answer_constant = 0x3F800001;
  EXPECT_EQ(Answers(settings, {"i2f 00000005", "lt 40000000 3F800000"}), "3F800001\n1\n");
}

// A seeded fault of an operator leaves the named operations alone.
TEST(CaseResponder, SeededFaultsKeepToTheirOperator) {
  ResponderSettings settings = IeeeUnit(Dialect::kCaseLines);
  // The set is indexed by the enumerator's value, and a scoped enum needs the cast. With this
  // fault 1/3 is cut to 3EAAAAAA instead of rounding to 3EAAAAAB, while the sqrt and fma answers
  // stay correctly rounded.
  settings.faults.seeded.set(static_cast<std::size_t>(SeededFault::kDivTruncate));
  EXPECT_EQ(
      Answers(settings, {"3F800000/40400000", "sqrt 40000000", "fma 3F800000 3EAAAAAB 00000000"}),
      "3EAAAAAA\n3FB504F3\n3EAAAAAB\n");
}

TEST(CaseResponder, WrongFlagsFlipInexactOnTheNthCase) {
  ResponderSettings settings = IeeeUnit(Dialect::kWords);
  // The first ADD is case 1, "junk" is not counted, and the second ADD is case 2, so its flags
  // turn from 00 to 01. DIV is case 3 and keeps its true 01. If "junk" counted, the second ADD
  // would keep 00 and DIV would lose its flag.
  settings.faults.wrong_flags_every = 2;
  EXPECT_EQ(Answers(settings, {"ADD 3F800000 40000000", "junk", "ADD 3F800000 40000000",
                               "DIV 3F800000 40400000"}),
            "= 40400000 00\nerror: not a case\n= 40400000 01\n= 3EAAAAAB 01\n");
}

// The faults of one case fall on the N-th case line only, the lines that are no case
// not counted.
TEST(CaseResponder, OnceFaultsFallOnTheNthCaseOnly) {
  ResponderSettings settings = IeeeUnit(Dialect::kCaseLines);
  settings.faults.wrong_once = 2;
  settings.faults.garble_once = 3;
  EXPECT_EQ(Answers(settings, {"3F800000+3F800000", "junk", "3F800000+3F800000",
                               "3F800000+3F800000", "3F800000+3F800000"}),
            "40000000\nerror: not a case\nC0000000\nerror: overflow\n40000000\n");
}

}  // namespace
}  // namespace fpw
