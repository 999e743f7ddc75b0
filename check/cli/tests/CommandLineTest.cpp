#include <gtest/gtest.h>

#include "check/cli/CommandLine.h"

namespace fpw {
namespace {

ParsedCommand Parse(QStringList arguments) {
  arguments.prepend("fpu-check");
  return ParseCommandLine(arguments, "1.2.3");
}

TEST(ParseCommandLine, RunDefaults) {
  const ParsedCommand parsed = Parse({"run", "--port", "/dev/ttyUSB0"});
  ASSERT_EQ(parsed.kind, ParsedCommand::Kind::kRun) << parsed.text;
  const RunOptions& run = parsed.run;
  EXPECT_EQ(run.ports, std::vector<std::string>{"/dev/ttyUSB0"});
  EXPECT_EQ(run.baud, 115200);
  EXPECT_EQ(run.cases, 1000u);
  EXPECT_EQ(run.ops, "+-*/");
  EXPECT_FALSE(run.seed);
  EXPECT_EQ(run.reading, Reading::kWorkbench);
  EXPECT_EQ(run.rounding, Rounding::kNearEven);
  EXPECT_EQ(run.ulps, 0u);
  EXPECT_EQ(run.in_flight, 1);
  EXPECT_EQ(run.timeout_ms, 1000);
  EXPECT_EQ(run.line_end, "\r");
  EXPECT_FALSE(run.max_failures);
}

TEST(ParseCommandLine, RunEveryOptionBothSpellings) {
  const ParsedCommand parsed = Parse({"run",
                                      "--port=/dev/a",
                                      "--port",
                                      "/dev/b",
                                      "--baud=9600",
                                      "--cases",
                                      "5",
                                      "--ops=*/",
                                      "--seed",
                                      "0",
                                      "--model=ieee",
                                      "--rounding",
                                      "minMag",
                                      "--ulps=2",
                                      "--in-flight",
                                      "64",
                                      "--timeout=50",
                                      "--line-end",
                                      "crlf",
                                      "--report",
                                      "-",
                                      "--junit=j.xml",
                                      "--max-failures",
                                      "3"});
  ASSERT_EQ(parsed.kind, ParsedCommand::Kind::kRun) << parsed.text;
  const RunOptions& run = parsed.run;
  EXPECT_EQ(run.ports, (std::vector<std::string>{"/dev/a", "/dev/b"}));
  EXPECT_EQ(run.baud, 9600);
  EXPECT_EQ(run.cases, 5u);
  EXPECT_EQ(run.ops, "*/");
  EXPECT_EQ(run.seed, 0u);
  EXPECT_EQ(run.reading, Reading::kIeee);
  EXPECT_EQ(run.rounding, Rounding::kMinMag);
  EXPECT_EQ(run.ulps, 2u);
  EXPECT_EQ(run.in_flight, 64);
  EXPECT_EQ(run.timeout_ms, 50);
  EXPECT_EQ(run.line_end, "\r\n");
  EXPECT_EQ(run.report, "-");
  EXPECT_EQ(run.junit, "j.xml");
  EXPECT_EQ(run.max_failures, 3u);
}

TEST(ParseCommandLine, ShardsResumeAndMerge) {
  const ParsedCommand shard = Parse({"run", "--port", "p", "--shard=2/3", "--resume", "r.csv"});
  ASSERT_EQ(shard.kind, ParsedCommand::Kind::kRun) << shard.text;
  EXPECT_EQ(shard.run.shard_index, 2u);
  EXPECT_EQ(shard.run.shard_count, 3u);
  EXPECT_EQ(shard.run.resume, "r.csv");
  EXPECT_EQ(shard.run.report, "r.csv");

  const ParsedCommand merge =
      Parse({"merge", "a.csv", "b.csv", "--report", "all.csv", "--html", "m.html"});
  ASSERT_EQ(merge.kind, ParsedCommand::Kind::kMerge) << merge.text;
  EXPECT_EQ(merge.merge.reports, (std::vector<std::string>{"a.csv", "b.csv"}));
  EXPECT_EQ(merge.merge.report, "all.csv");
  EXPECT_EQ(merge.merge.html, "m.html");
  EXPECT_EQ(merge.merge.junit, "");
}

// Unique prefixes stand for their option, an exact name beats a longer one it begins, and
// after "--" a case that starts with '-' is no option.
TEST(ParseCommandLine, PrefixesAndOperands) {
  const ParsedCommand run =
      Parse({"run", "--po", "/dev/a", "--in-f=8", "--op", "+", "--max=2", "--gen", "level1"});
  ASSERT_EQ(run.kind, ParsedCommand::Kind::kRun) << run.text;
  EXPECT_EQ(run.run.ports, std::vector<std::string>{"/dev/a"});
  EXPECT_EQ(run.run.in_flight, 8);
  EXPECT_EQ(run.run.ops, "+");
  EXPECT_EQ(run.run.max_failures, 2u);
  EXPECT_EQ(run.run.generator, CaseGenerator::kLevel1);

  const ParsedCommand expect = Parse({"expect", "--mod", "ieee", "--", "-3F80000+40000000"});
  ASSERT_EQ(expect.kind, ParsedCommand::Kind::kExpect) << expect.text;
  EXPECT_EQ(expect.expect.reading, Reading::kIeee);
  EXPECT_EQ(expect.expect.cases, std::vector<std::string>{"-3F80000+40000000"});
}

// A command's --help lists what that command takes and nothing else.
TEST(ParseCommandLine, HelpOfACommand) {
  const struct {
    QStringList arguments;
    std::vector<const char*> listed;
    std::vector<const char*> left_out;
  } cases[] = {
      {{"--help"}, {"--help", "--version", "run --port PATH"}, {"--in-flight", "--seed"}},
      {{"expect", "--help"}, {"--model", "--rounding", "--help"}, {"--seed", "--port", "--op "}},
      {{"run", "-h"}, {"--in-flight", "--vectors", "--html", "--ops"}, {"--format"}},
      {{"vectors", "--help"}, {"--format", "--seed", "--generator"}, {"--port", "--html"}},
      {{"map", "--help"}, {"--html"}, {"--seed", "--model"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const ParsedCommand help = Parse(c.arguments);
    ASSERT_EQ(help.kind, ParsedCommand::Kind::kShowText);
    for (const char* text : c.listed) EXPECT_NE(help.text.find(text), std::string::npos) << text;
    for (const char* text : c.left_out) EXPECT_EQ(help.text.find(text), std::string::npos) << text;
  }
}

TEST(ParseCommandLine, HelpVersionAndExpect) {
  const ParsedCommand version = Parse({"--version"});
  EXPECT_EQ(version.kind, ParsedCommand::Kind::kShowText);
  EXPECT_EQ(version.text, "fpu-check 1.2.3\n");
  const ParsedCommand expect = Parse({"expect", "--rounding=max", "3F800000+40000000", "x"});
  ASSERT_EQ(expect.kind, ParsedCommand::Kind::kExpect) << expect.text;
  EXPECT_EQ(expect.expect.rounding, Rounding::kMax);
  EXPECT_EQ(expect.expect.cases, (std::vector<std::string>{"3F800000+40000000", "x"}));
}

TEST(ParseCommandLine, UsageErrorsSayWhat) {
  const struct {
    QStringList arguments;
    const char* message;
  } cases[] = {
      {{}, "fpu-check: missing command (run, expect, vectors, map or merge)\n"},
      {{"walk"}, "fpu-check: unknown command: 'walk'\n"},
      {{"run"}, "fpu-check: run: missing --port\n"},
      {{"run", "--port"}, "fpu-check: --port: missing value\n"},
      {{"run", "--port", "p", "--bogus"}, "fpu-check: unknown option: '--bogus'\n"},
      {{"run", "--port", "p", "--baud", "fast"},
       "fpu-check: --baud: not a number from 1 to 2147483647: 'fast'\n"},
      {{"run", "--port", "p", "--cases=0"},
       "fpu-check: --cases: not a number from 1 to 18446744073709551615: '0'\n"},
      {{"run", "--port", "p", "--in-flight", "-1"},
       "fpu-check: --in-flight: not a number from 1 to 4096: '-1'\n"},
      {{"run", "--port", "p", "--model", "x87"},
       "fpu-check: --model: not workbench or ieee: 'x87'\n"},
      {{"run", "--port", "p", "--rounding", "up"},
       "fpu-check: --rounding: not near_even, near_maxMag, minMag, min or max: 'up'\n"},
      {{"run", "--port", "p", "--line-end", "nl"},
       "fpu-check: --line-end: not cr, lf or crlf: 'nl'\n"},
      {{"run", "--port", "p", "--ops="}, "fpu-check: --ops: the set is empty\n"},
      {{"expect"}, "fpu-check: expect: missing CASE\n"},
      {{"expect", "--port", "p", "3F800000+40000000"}, "fpu-check: --port is not for 'expect'\n"},
      {{"expect", "--seed", "1", "3F800000+40000000"}, "fpu-check: --seed is not for 'expect'\n"},
      {{"run", "--port", "p", "--r", "x"},
       "fpu-check: --r is ambiguous: --rounding, --resume, --report\n"},
      {{"run", "--port", "p", "--shard", "0/3"},
       "fpu-check: --shard: not K/N with 1 <= K <= N: '0/3'\n"},
      {{"run", "--port", "p", "--shard", "4/3"},
       "fpu-check: --shard: not K/N with 1 <= K <= N: '4/3'\n"},
      {{"run", "--port", "p", "--shard", "2"},
       "fpu-check: --shard: not K/N with 1 <= K <= N: '2'\n"},
      {{"run", "--port", "p", "--resume", "a.csv", "--report", "b.csv"},
       "fpu-check: --resume adds to the report it names; --report names another\n"},
      {{"merge", "--report", "all.csv"}, "fpu-check: merge: missing REPORT\n"},
      {{"merge", "a.csv", "b.csv"}, "fpu-check: merge: missing --report FILE\n"},
      {{"merge", "a.csv", "--report", "all.csv", "--seed", "1"},
       "fpu-check: --seed is not for 'merge'\n"},
      {{"run", "--port", "p", "--baud=9600=1"},
       "fpu-check: --baud: not a number from 1 to 2147483647: '9600=1'\n"},
      {{"vectors", "--version=2"}, "fpu-check: --version takes no value\n"},
      {{"run", "--port", "p", "--", "--seed"}, "fpu-check: run: unexpected argument: '--seed'\n"},
      {{"map", "--html", "m.html", "r.csv", "s.csv"}, "fpu-check: map: one REPORT expected\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const ParsedCommand parsed = Parse(c.arguments);
    EXPECT_EQ(parsed.kind, ParsedCommand::Kind::kUsageError);
    EXPECT_EQ(parsed.text,
              std::string(c.message) + "Try 'fpu-check --help' for more information.\n");
  }
}

}  // namespace
}  // namespace fpw
