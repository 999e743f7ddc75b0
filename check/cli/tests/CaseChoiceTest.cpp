/*
 * Checks how fpu-check's argument lists turn into the options of a command or into a usage error,
 * by calling the parser directly rather than starting the program. Each test passes its arguments
 * through one helper and first looks at the result's kind, which tells whether the options are to
 * be read from vectors, run or map. The accepted lines are then compared field by field, while the
 * refused ones go through a table of arguments and messages. The tests share no state, so they can
 * run in any order.
 */
#include <gtest/gtest.h>

#include "check/cli/CommandLine.h"

namespace fpw {
namespace {

// Takes the list by value because the program's name has to go in front: the callers write just
// what follows it, and the parser expects the name as the first element. The version string is
// arbitrary, as no test here looks at it.
ParsedCommand Parse(QStringList arguments) {
  arguments.prepend("fpu-check");
  return ParseCommandLine(arguments, "1.2.3");
}

TEST(CaseChoice, VectorsOfALevel) {
  // The options mix both spellings of a value, --generator=level2 in one argument and --op / in
  // two, so that both are parsed in one line.
  const ParsedCommand parsed = Parse({"vectors", "--generator=level2", "--op", "/", "--cases", "5",
                                      "--model", "ieee", "--format", "testfloat"});
  // An assertion rather than an expectation: with another kind the fields below would not be this
  // command's, and text, printed on failure, holds the parser's message.
  ASSERT_EQ(parsed.kind, ParsedCommand::Kind::kVectors) << parsed.text;
  // The choice of cases sits in a RunOptions inside the vectors options, the same type that a run
  // fills directly.
  const RunOptions& cases = parsed.vectors.cases;
  EXPECT_EQ(cases.generator, CaseGenerator::kLevel2);
  EXPECT_EQ(cases.ops, "/");
  EXPECT_EQ(cases.cases, 5u);
  // Keeps a count that was typed apart from a default; the number in cases alone could not show
  // the difference.
  EXPECT_TRUE(cases.cases_given);
  EXPECT_TRUE(parsed.vectors.testfloat_format);
}

TEST(CaseChoice, RunFromAReport) {
  const ParsedCommand parsed =
      Parse({"run", "--port", "/dev/ttyUSB0", "--vectors", "run.csv", "--expected=file", "--only",
             "fail,no-answer", "--html", "map.html"});
  ASSERT_EQ(parsed.kind, ParsedCommand::Kind::kRun) << parsed.text;
  const RunOptions& run = parsed.run;
  EXPECT_EQ(run.vectors, "run.csv");
  EXPECT_TRUE(run.expected_from_file);
  // The comparison covers order and count too: fail,no-answer must give exactly two verdicts, in
  // the order written.
  EXPECT_EQ(run.only, (std::vector<Verdict>{Verdict::kFail, Verdict::kNoAnswer}));
  EXPECT_EQ(run.html, "map.html");
  // No --cases was passed, so the flag must stay false even though the run takes its cases from a
  // file.
  EXPECT_FALSE(run.cases_given);
}

TEST(CaseChoice, Map) {
  // The report is a positional argument, while the page to write comes from an option.
  const ParsedCommand parsed = Parse({"map", "run.csv", "--html=map.html"});
  ASSERT_EQ(parsed.kind, ParsedCommand::Kind::kMap) << parsed.text;
  EXPECT_EQ(parsed.map.report, "run.csv");
  EXPECT_EQ(parsed.map.html, "map.html");
}

struct UsageCase {
  QStringList arguments;
  // The first line of the expected text, without the leading "fpu-check: ", which the loop adds.
  const char* message;
};

// Wrong combinations are refused before anything runs.
TEST(CaseChoice, UsageErrors) {
  const UsageCase cases[] = {
      {{"vectors", "--generator", "level3"},
       "--generator: not uniform, level1, level2 or exhaustive: 'level3'"},
      {{"vectors", "--generator", "level1", "--ops", "sqrt,+,sqrt", "--model", "ieee"},
       "--ops: a level takes each operation at most once: 'sqrt,+,sqrt'"},
      {{"vectors", "--generator", "exhaustive", "--ops", "sqrt,rem", "--model", "ieee"},
       "--generator exhaustive: for operations of one operand only (sqrt f2i f2u i2f u2f rint "
       "nearbyint), not rem"},
      {{"vectors", "--op", "sqrt"},
       "--op sqrt: the workbench reading has + - * / only; add --model ieee"},
      {{"run", "--port", "p", "--ops", "+,fma"},
       "--ops +,fma: the workbench reading has + - * / only; add --model ieee"},
      {{"vectors", "--ops", "sqrt,cube", "--model", "ieee"}, "--ops: not an operation: 'cube'"},
      {{"vectors", "--ops", ""}, "--ops: empty value"},
      {{"vectors", "--rounding", "odd"},
       "--rounding odd: round to odd is a mode of the ieee reading; add --model ieee"},
      {{"run", "--port", "p", "--rounding", "near_even,odd", "--send", "{a}{op}{b}{rm}"},
       "--rounding odd: round to odd is a mode of the ieee reading; add --model ieee"},
      {{"vectors", "--int-overflow", "mips"}, "--int-overflow: not riscv, x86 or arm: 'mips'"},
      {{"vectors", "--generator", "level1", "--ops", "+*+"},
       "--ops: a level takes each of + - * / at most once: '+*+'"},
      {{"vectors", "--op", "+", "--ops", "+-"}, "--op and --ops exclude each other"},
      {{"vectors", "--op", "x"}, "--op: not an operation's name or symbol: 'x'"},
      {{"vectors", "--format", "testfloat", "--ops", "+-", "--model", "ieee"},
       "--format testfloat: one operation (--op) only"},
      {{"vectors", "--format", "testfloat", "--op", "+"}, "--format testfloat: needs --model ieee"},
      // Cases in another format: the format model's operations, two generators, no file.
      {{"vectors", "--float", "f16", "--generator", "level2"},
       "--generator level2: levels are f32's; with --float f16, uniform or exhaustive"},
      {{"vectors", "--float", "e4m3"},
       "--ops +-*/: e4m3 has conversions only (FROM_to_TO), not 'add'"},
      {{"vectors", "--float", "e5m2", "--op", "sqrt"},
       "--op sqrt: e5m2 has conversions only (FROM_to_TO), not 'sqrt'"},
      {{"vectors", "--float", "f16", "--ops", "sqrt,cube"}, "--ops: not an operation: 'cube'"},
      {{"vectors", "--float", "f64", "--op", "sqrt", "--generator", "exhaustive"},
       "--generator exhaustive: for operands of 16 bits in all (one of f16 or bf16, or of an "
       "8-bit format), not --op sqrt"},
      {{"vectors", "--float", "f16", "--op", "f32_to_f16", "--generator", "exhaustive"},
       "--generator exhaustive: for operands of 16 bits in all (one of f16 or bf16, or of an "
       "8-bit format), not --op f32_to_f16"},
      {{"vectors", "--float", "bf16", "--op", "add", "--generator", "exhaustive"},
       "--generator exhaustive: for operands of 16 bits in all (one of f16 or bf16, or of an "
       "8-bit format), not --op add"},
      {{"vectors", "--float", "f16", "--vectors", "v"},
       "--vectors: a file's cases are f32's, not for --float f16"},
      {{"vectors", "--float", "f16", "--shard", "1/2"}, "--shard: not for --float f16"},
      {{"vectors", "--float", "bf16", "--op", "sqrt", "--generator", "exhaustive", "--seed", "2"},
       "--seed: the exhaustive cases of --float bf16 come in increasing order only"},
      {{"vectors", "--float", "f16", "--format", "testfloat", "--ops", "+-"},
       "--format testfloat: one operation (--op) only"},
      {{"vectors", "--op", "f2i64", "--model", "ieee"},
       "--op f2i64: an operation of the format model; add --float NAME (vectors)"},
      {{"run", "--port", "p", "--ops", "sqrt,f16_to_f32"},
       "--ops sqrt,f16_to_f32: an operation of the format model; add --float NAME (vectors)"},
      {{"run", "--port", "p", "--float", "f16"}, "--float is not for 'run'"},
      {{"vectors", "--port", "/dev/ttyUSB0"}, "--port is not for 'vectors'"},
      {{"vectors", "--html", "x.html"}, "--html is not for 'vectors'"},
      {{"run", "--port", "p", "--format", "case"}, "--format is not for 'run'"},
      {{"run", "--port", "p", "--expected", "file"}, "--expected file needs --vectors"},
      {{"run", "--port", "p", "--expected", "both", "--vectors", "v"},
       "--expected: not model or file: 'both'"},
      {{"run", "--port", "p", "--only", "fail"}, "--only needs --vectors REPORT"},
      {{"run", "--port", "p", "--vectors", "v", "--only", "failed"},
       "--only: not a verdict: 'failed'"},
      {{"run", "--port", "p", "--vectors", "v", "--generator", "level1"},
       "--vectors and --generator exclude each other"},
      {{"expect", "--generator", "level1", "3F800000+3F800000"}, "--generator is not for 'expect'"},
      {{"map", "r.csv"}, "map: missing --html"},
      {{"map", "--html", "m.html"}, "map: one REPORT expected"},
      {{"map", "r.csv", "--html", "m.html", "--seed", "1"}, "--seed is not for 'map'"},
  };
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(c.message);
    const ParsedCommand parsed = Parse(c.arguments);
    // An expectation, not an assertion, so one wrong row does not hide the results of the rows
    // after it.
    EXPECT_EQ(parsed.kind, ParsedCommand::Kind::kUsageError);
    // Compares up to the first newline, so the parser may add further lines after the message.
    // Without a newline, find gives npos and substr takes the whole text.
    EXPECT_EQ(parsed.text.substr(0, parsed.text.find('\n')),
              std::string("fpu-check: ") + c.message);
  }
}

}  // namespace
}  // namespace fpw
