#include "check/cli/CommandLine.h"

#include <gtest/gtest.h>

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
  const ParsedCommand parsed =
      Parse({"run", "--port=/dev/a", "--port", "/dev/b", "--baud=9600", "--cases", "5",
             "--ops=*/", "--seed", "0", "--model=ieee", "--rounding", "minMag", "--ulps=2",
             "--in-flight", "64", "--timeout=50", "--line-end", "crlf", "--report", "-",
             "--junit=j.xml", "--max-failures", "3"});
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

TEST(ParseCommandLine, HelpVersionAndExpect) {
  const ParsedCommand help = Parse({"--help"});
  EXPECT_EQ(help.kind, ParsedCommand::Kind::kShowText);
  EXPECT_NE(help.text.find("--in-flight"), std::string::npos);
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
      {{}, "fpu-check: missing command (run, expect, vectors or map)\n"},
      {{"walk"}, "fpu-check: unknown command: 'walk'\n"},
      {{"run"}, "fpu-check: run: missing --port\n"},
      {{"run", "--port"}, "fpu-check: Missing value after '--port'.\n"},
      {{"run", "--port", "p", "--bogus"}, "fpu-check: Unknown option 'bogus'.\n"},
      {{"run", "--port", "p", "--baud", "fast"},
       "fpu-check: --baud: not a number from 1 to 2147483647: 'fast'\n"},
      {{"run", "--port", "p", "--cases=0"},
       "fpu-check: --cases: not a number from 1 to 18446744073709551615: '0'\n"},
      {{"run", "--port", "p", "--in-flight", "-1"},
       "fpu-check: --in-flight: not a number from 1 to 4096: '-1'\n"},
      {{"run", "--port", "p", "--model", "x87"},
       "fpu-check: --model: not workbench or ieee: 'x87'\n"},
      {{"run", "--port", "p", "--rounding", "up"},
       "fpu-check: --rounding: not a rounding mode: 'up'\n"},
      {{"run", "--port", "p", "--line-end", "nl"},
       "fpu-check: --line-end: not cr, lf or crlf: 'nl'\n"},
      {{"run", "--port", "p", "--ops="}, "fpu-check: --ops: the set is empty\n"},
      {{"expect"}, "fpu-check: expect: missing CASE\n"},
      {{"expect", "--port", "p", "3F800000+40000000"}, "fpu-check: --port is for 'run' only\n"},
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
