/*
 * Feeds argument lists to ParseCommandLine and compares the ParsedCommand that comes back. The
 * kind is checked before the options, since the kind tells which member (run, merge, expect and so
 * on) the command filled; for help, the version and usage errors the result is in text instead.
 * The later tests add profiles, files whose lines become long options and are parsed together with
 * the command line. These tests write real files under the test's temporary folder, and one points
 * XDG_CONFIG_HOME there before it parses.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "check/cli/CommandLine.h"
#include "check/cli/Profile.h"

namespace fpw {
namespace {

// Puts the program name first, as in argv, so the tests list just what a user types after it. The
// list is taken by value, so prepending leaves the caller's table row unchanged. The version is
// fixed here, and the --version test expects exactly this one.
ParsedCommand Parse(QStringList arguments) {
  arguments.prepend("fpu-check");
  return ParseCommandLine(arguments, "1.2.3");
}

TEST(ParseCommandLine, RunDefaults) {
  const ParsedCommand parsed = Parse({"run", "--port", "/dev/ttyUSB0"});
  // A fatal assertion, because the options below mean nothing if the command was refused.
  // Streaming text shows the parser's own message when that happens.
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
  EXPECT_EQ(run.line_end, LineEnd::kCr);
  EXPECT_FALSE(run.max_failures);
}

TEST(ParseCommandLine, RunEveryOptionBothSpellings) {
  // The spellings "--name=value" and "--name value" are mixed on purpose, so both go through the
  // same checks. The port is given once in each way, which shows that a repeated --port adds to
  // the list in the order given and does not replace the earlier one.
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
  // Zero is a valid seed, unlike the count of --cases, where 0 is refused as out of range.
  EXPECT_EQ(run.seed, 0u);
  EXPECT_EQ(run.reading, Reading::kIeee);
  EXPECT_EQ(run.rounding, Rounding::kMinMag);
  EXPECT_EQ(run.ulps, 2u);
  EXPECT_EQ(run.in_flight, 64);
  EXPECT_EQ(run.timeout_ms, 50);
  EXPECT_EQ(run.line_end, LineEnd::kCrLf);
  // A lone "-" after --report is taken as its value, though it starts like an option.
  EXPECT_EQ(run.report, "-");
  EXPECT_EQ(run.junit, "j.xml");
  EXPECT_EQ(run.max_failures, 3u);
}

TEST(ParseCommandLine, ShardsResumeAndMerge) {
  const ParsedCommand shard = Parse({"run", "--port", "p", "--shard=2/3", "--resume", "r.csv"});
  ASSERT_EQ(shard.kind, ParsedCommand::Kind::kRun) << shard.text;
  // The shard index keeps the counting from 1 that the user types: 2/3 is stored as 2 and 3, not
  // as 1 and 3. The usage errors below refuse 0/3 and 4/3, the values just outside the range.
  EXPECT_EQ(shard.run.shard_index, 2u);
  EXPECT_EQ(shard.run.shard_count, 3u);
  EXPECT_EQ(shard.run.resume, "r.csv");
  // Naming a file with --resume also makes it the report, so the new results join the old ones.
  // That is why a --report naming a different file next to --resume is a usage error.
  EXPECT_EQ(shard.run.report, "r.csv");

  // The operands come before the options here, and their order is kept in reports.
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
  // --op is the exact name among options it also begins, --ops and --op-name, so it must not be
  // called ambiguous. It fills the same ops field as --ops. In "--in-f=8" the prefix is matched
  // without the "=8" that follows it.
  const ParsedCommand run =
      Parse({"run", "--po", "/dev/a", "--in-f=8", "--op", "+", "--max=2", "--gen", "level1"});
  ASSERT_EQ(run.kind, ParsedCommand::Kind::kRun) << run.text;
  EXPECT_EQ(run.run.ports, std::vector<std::string>{"/dev/a"});
  EXPECT_EQ(run.run.in_flight, 8);
  EXPECT_EQ(run.run.ops, "+");
  EXPECT_EQ(run.run.max_failures, 2u);
  EXPECT_EQ(run.run.generator, CaseGenerator::kLevel1);

  // Without the "--" the operand would be looked up as an option because of its leading '-'. The
  // parser stores it as typed although '-' is no hex digit; expect reads its cases when it runs.
  const ParsedCommand expect = Parse({"expect", "--mod", "ieee", "--", "-3F80000+40000000"});
  ASSERT_EQ(expect.kind, ParsedCommand::Kind::kExpect) << expect.text;
  EXPECT_EQ(expect.expect.reading, Reading::kIeee);
  EXPECT_EQ(expect.expect.cases, std::vector<std::string>{"-3F80000+40000000"});
}

// A command's --help lists what that command takes and nothing else.
TEST(ParseCommandLine, HelpOfACommand) {
  // Both lists hold substrings to search for in the help text. The space at the end of "--op "
  // matters: without it the search would also hit any longer option name that starts with --op.
  const struct {
    QStringList arguments;
    std::vector<const char*> listed;
    std::vector<const char*> left_out;
  } cases[] = {
      {{"--help"}, {"--help", "--version", "run --port LINK"}, {"--in-flight", "--seed"}},
      {{"expect", "--help"}, {"--model", "--rounding", "--help"}, {"--seed", "--port", "--op "}},
      {{"run", "-h"}, {"--in-flight", "--vectors", "--html", "--ops"}, {"--format"}},
      {{"vectors", "--help"}, {"--format", "--seed", "--generator"}, {"--port", "--html"}},
      {{"map", "--help"}, {"--html"}, {"--seed", "--model"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const ParsedCommand help = Parse(c.arguments);
    // The row "run -h" has no --port, which would otherwise be a usage error, so asking for help
    // has to win over the check for required options.
    ASSERT_EQ(help.kind, ParsedCommand::Kind::kShowText);
    for (const char* text : c.listed) EXPECT_NE(help.text.find(text), std::string::npos) << text;
    for (const char* text : c.left_out) EXPECT_EQ(help.text.find(text), std::string::npos) << text;
  }
}

TEST(ParseCommandLine, HelpVersionAndExpect) {
  const ParsedCommand version = Parse({"--version"});
  EXPECT_EQ(version.kind, ParsedCommand::Kind::kShowText);
  // The text is complete output with its newline, ready to be printed as it is.
  EXPECT_EQ(version.text, "fpu-check 1.2.3\n");
  const ParsedCommand expect = Parse({"expect", "--rounding=max", "3F800000+40000000", "x"});
  ASSERT_EQ(expect.kind, ParsedCommand::Kind::kExpect) << expect.text;
  EXPECT_EQ(expect.expect.rounding, Rounding::kMax);
  // "x" is no case, yet parsing succeeds. RunExpect reports such text itself and goes on with the
  // other cases, so refusing it here would lose the results of the good ones.
  EXPECT_EQ(expect.expect.cases, (std::vector<std::string>{"3F800000+40000000", "x"}));
  const ParsedCommand in_format =
      Parse({"expect", "--float", "e4m3", "--saturate", "f32_to_e4m3 43E80000"});
  ASSERT_EQ(in_format.kind, ParsedCommand::Kind::kExpect) << in_format.text;
  EXPECT_EQ(in_format.expect.format, Format::kE4m3);
  EXPECT_TRUE(in_format.expect.saturate);
  // f32, the default, keeps the binary32 model's path.
  EXPECT_EQ(Parse({"expect", "--float=f32", "3F800000+40000000"}).expect.format, std::nullopt);
}

TEST(ParseCommandLine, ExplainAndShrink) {
  const ParsedCommand explain = Parse({"explain", "run.csv", "--json"});
  ASSERT_EQ(explain.kind, ParsedCommand::Kind::kExplain) << explain.text;
  EXPECT_EQ(explain.explain.report, "run.csv");
  EXPECT_TRUE(explain.explain.json);
  // The options of shrink sit in a nested run member, so --port and --model are stored as they are
  // for run. --model=ieee is needed for the fma case, as the workbench reading has the four basic
  // operations alone.
  const ParsedCommand shrink =
      Parse({"shrink", "--port", "p", "--model=ieee", "--shrink-cases", "50", "3F800000+33800001",
             "3f800000*3fc00001", "fma 3F800000 40000000 40400000"});
  ASSERT_EQ(shrink.kind, ParsedCommand::Kind::kShrink) << shrink.text;
  EXPECT_EQ(shrink.shrink.run.ports, std::vector<std::string>{"p"});
  EXPECT_EQ(shrink.shrink.run.reading, Reading::kIeee);
  EXPECT_EQ(shrink.shrink.run.shrink_cases, 50u);
  // Unlike expect, shrink turns its cases into operations while parsing, so a malformed one is a
  // usage error. Both ways to write a case are accepted, symbol and name, and lower-case hex
  // digits read the same as upper-case ones. An operand that the operation does not take is 0.
  EXPECT_EQ(shrink.shrink.cases,
            (std::vector<OperationCase>{{Operation::kAdd, {0x3F800000, 0x33800001, 0}},
                                        {Operation::kMultiply, {0x3F800000, 0x3FC00001, 0}},
                                        {Operation::kFma, {0x3F800000, 0x40000000, 0x40400000}}}));
  const ParsedCommand run = Parse({"run", "--port", "p", "--shrink"});
  ASSERT_EQ(run.kind, ParsedCommand::Kind::kRun) << run.text;
  EXPECT_TRUE(run.run.shrink);
  // The number of cases to shrink with has its default of 2000 even though --shrink itself takes
  // no value.
  EXPECT_EQ(run.run.shrink_cases, 2000u);
}

TEST(ParseCommandLine, UnitLineFormatAndModesInTurn) {
  // Because --send contains {rm}, each mode listed in --rounding needs an --rm-name. Dropping
  // either of the two would turn this into a usage error, as the table of errors shows for max.
  const ParsedCommand parsed = Parse(
      {"run", "--port", "tcp:lab:4001", "--port", "exec:./Vfpu", "--send", "{op} {a} {rm}",
       "--op-name", "+=ADD", "--rm-name", "near_even=RNE", "--rm-name", "minMag=RTZ", "--rounding",
       "minMag,near_even", "--answer", "= (?<z>\\w+) (?<flags>\\w+)", "--tininess", "before"});
  ASSERT_EQ(parsed.kind, ParsedCommand::Kind::kRun) << parsed.text;
  const RunOptions& run = parsed.run;
  EXPECT_EQ(run.ports, (std::vector<std::string>{"tcp:lab:4001", "exec:./Vfpu"}));
  // With a list of modes, rounding holds the first one and roundings the whole list in the order
  // typed, not in the order of the enumeration.
  EXPECT_EQ(run.rounding, Rounding::kMinMag);
  EXPECT_EQ(run.roundings, (std::vector<Rounding>{Rounding::kMinMag, Rounding::kNearEven}));
  EXPECT_EQ(run.platform.Resolved().tininess, Tininess::kBeforeRounding);
  // The line is the --send template filled in: {op} becomes ADD through --op-name, {a} the first
  // operand in hex and {rm} RTZ through --rm-name. The second operand, 40000000, is absent because
  // the template has no {b}.
  EXPECT_EQ(run.dialect.format.Line(OperationCase{Operation::kAdd, {0x3F800000, 0x40000000, 0}},
                                    Rounding::kMinMag, 1),
            "ADD 3F800000 RTZ");
  // The group named flags in the --answer pattern is what makes the dialect expect flags. The
  // group z is the one it must have, as it carries the result.
  EXPECT_TRUE(run.dialect.answers.GivesFlags());
}

// --op and --ops name any operation; the overflow policy of conversions is stored.
TEST(ParseCommandLine, OperationsByNameAndSymbol) {
  const ParsedCommand one = Parse(
      {"vectors", "--model", "ieee", "--op", "f2u", "--int-overflow", "x86", "--rounding", "odd"});
  ASSERT_EQ(one.kind, ParsedCommand::Kind::kVectors) << one.text;
  EXPECT_EQ(one.vectors.cases.ops, "f2u");
  EXPECT_EQ(one.vectors.cases.platform.Resolved().int_overflow, IntOverflow::kX86);
  EXPECT_EQ(one.vectors.cases.rounding, Rounding::kOdd);
  const ParsedCommand symbol = Parse({"vectors", "--op", "mul"});
  ASSERT_EQ(symbol.kind, ParsedCommand::Kind::kVectors) << symbol.text;
  // An operation that has a symbol is stored by it, so "mul" becomes "*", while f2u above keeps
  // its name.
  EXPECT_EQ(symbol.vectors.cases.ops, "*");
  const ParsedCommand list =
      Parse({"run", "--port", "p", "--model", "ieee", "--ops", "sqrt,fma,+"});
  ASSERT_EQ(list.kind, ParsedCommand::Kind::kRun) << list.text;
  EXPECT_EQ(list.run.ops, "sqrt,fma,+");
  // With no --send, an operation beyond the four basic ones is sent as its name and operands.
  // ParseOperationLine reads the same form, so this line must come back unchanged.
  EXPECT_EQ(list.run.dialect.format.Line(*ParseOperationLine("fma 3F800000 40000000 40400000"),
                                         Rounding::kNearEven, 1),
            "fma 3F800000 40000000 40400000");
}

// A profile's lines go before the command line, which overrides them; its --port gives
// way to the command line's.
TEST(ParseCommandLine, Profile) {
  const std::string path = testing::TempDir() + "/unit.profile";
  std::FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  // The text covers what a profile line may look like: a comment, an indented line, spaces around
  // '=' or none, an empty line and a repeated name. A line is split at its first '=', so "op-name
  // = +=ADD" gives the value "+=ADD".
  std::fputs(
      "# the unit on the bench\nport = tcp:lab:4001\n  cases = 50\n"
      "send = {op} {a} {b}\nop-name = +=ADD\nop-name = -=SUB\nin-flight=8\n\n",
      file);
  // Closing writes out the buffered text, so this has to come before the first Parse that reads
  // the profile.
  std::fclose(file);
  const QString profile = QString::fromStdString(path);
  const ParsedCommand alone = Parse({"run", "--profile", profile});
  ASSERT_EQ(alone.kind, ParsedCommand::Kind::kRun) << alone.text;
  EXPECT_EQ(alone.run.ports, std::vector<std::string>{"tcp:lab:4001"});
  EXPECT_EQ(alone.run.cases, 50u);
  EXPECT_EQ(alone.run.in_flight, 8);
  // SUB comes from the second op-name line. The operands 1 and 2 show that patterns are padded
  // with zeros to eight digits.
  EXPECT_EQ(alone.run.dialect.format.Line(OperationCase{Operation::kSubtract, {1, 2, 0}},
                                          Rounding::kNearEven, 1),
            "SUB 00000001 00000002");
  // --port stands before --profile here and still wins, so the order on the command line does not
  // decide. Ports add up when repeated, hence the special rule: without it the run would get both
  // the bench's port and this one.
  const ParsedCommand overridden =
      Parse({"run", "--port", "/dev/ttyUSB0", "--profile", profile, "--cases", "7"});
  ASSERT_EQ(overridden.kind, ParsedCommand::Kind::kRun) << overridden.text;
  EXPECT_EQ(overridden.run.ports, std::vector<std::string>{"/dev/ttyUSB0"});
  EXPECT_EQ(overridden.run.cases, 7u);
  // Not given on the command line, so the profile's value stays.
  EXPECT_EQ(overridden.run.in_flight, 8);
}

// A bare name is a profile of the user's folder; a profile that would only print help or
// the version, or holds a NUL, is refused and the message shows the NUL.
TEST(ParseCommandLine, ProfileFolderAndRefusals) {
  // A bare name such as "bench" is looked up as fpu-check/bench below XDG_CONFIG_HOME, so the test
  // builds that folder inside its temporary one.
  const std::string folder = testing::TempDir() + "/config";
  std::filesystem::create_directories(folder + "/fpu-check");
  // The length is passed to fwrite so that a NUL in the text reaches the file; fputs would stop at
  // it. A failed ASSERT_NE leaves just this lambda, not the test around it.
  const auto write = [&](const std::string& name, std::string_view text) {
    std::FILE* file = std::fopen((folder + "/fpu-check/" + name).c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  };
  write("bench", "port = /dev/ttyUSB3\n");
  write("helpful", "help\n");
  // The 13 counts the NUL and the newline. Without an explicit length the view would end at the
  // NUL, after the nine characters "cases = 1", and the profile would be valid.
  write("nul", std::string_view("cases = 1\0 2\n", 13));
  // Has to be set before the first Parse below, which finds the profiles through it.
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  const ParsedCommand bench = Parse({"run", "--profile", "bench"});
  ASSERT_EQ(bench.kind, ParsedCommand::Kind::kRun) << bench.text;
  EXPECT_EQ(bench.run.ports, std::vector<std::string>{"/dev/ttyUSB3"});
  const std::string path = folder + "/fpu-check/";
  // Cuts off the hint about --help that follows the message on its own line.
  const auto first_line = [](const std::string& text) { return text.substr(0, text.find('\n')); };
  EXPECT_EQ(first_line(Parse({"run", "--profile", "helpful"}).text),
            "fpu-check: " + path + "helpful: a profile cannot hold help");
  // The number check sees the value past the NUL, so "1\0 2" is refused and not read as 1. The
  // message says --cases because a profile line is turned into the long option before it is
  // parsed.
  EXPECT_EQ(first_line(Parse({"run", "--profile", "nul"}).text),
            "fpu-check: " + path +
                "nul: --cases: not a number from 1 to 18446744073709551615: '1\\x00 2'");
  // Keeps later tests in this process from looking for profiles in this folder.
  unsetenv("XDG_CONFIG_HOME");
}

TEST(ProfileArguments, LinesAndErrors) {
  std::string error;
  // The reader is a named variable because ProfileArguments works through it line by line. The
  // message lands in the shared error string, where the checks below read it.
  const auto arguments = [&error](std::string_view text) {
    LineReader lines(text);
    return ProfileArguments(lines, error);
  };
  // '#' starts a comment at the beginning of a line but is part of the value further on, since a
  // pattern may contain it. The value also keeps its own '=', and a name alone becomes an option
  // without a value.
  EXPECT_EQ(arguments("# c\n\nanswer = ^= (?<z>\\w+) # not a comment\nstdio\n"),
            (std::vector<std::string>{"--answer=^= (?<z>\\w+) # not a comment", "--stdio"}));
  EXPECT_FALSE(arguments("cases = 1\n= 2\n"));
  EXPECT_EQ(error, "2: not 'name = value' with an option's long name");
  // Names are written without their dashes, which ProfileArguments adds itself.
  EXPECT_FALSE(arguments("--cases = 1\n"));
}

TEST(ParseCommandLine, UsageErrorsSayWhat) {
  // Each row gives the exact wording up to the hint that the loop appends. The number rows show
  // the limits: 2147483647 is the largest 32-bit int, 18446744073709551615 is 2^64 - 1.
  // "--baud=9600=1" is split at the first '=', so the value is "9600=1". The unclosed --answer
  // pattern is 16 characters long, so offset 16 is its end, where the parenthesis is missed.
  // "3F800000+3380000" fails because its second operand has seven digits.
  const struct {
    QStringList arguments;
    const char* message;
  } cases[] = {
      {{}, "fpu-check: missing command (run, vectors, map, merge, explain, shrink or expect)\n"},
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
       "fpu-check: --rounding: not near_even, near_maxMag, minMag, min, max, odd, a list of them "
       "or all: 'up'\n"},
      {{"run", "--port", "p", "--line-end", "nl"},
       "fpu-check: --line-end: not cr, lf or crlf: 'nl'\n"},
      {{"run", "--port", "p", "--ops="}, "fpu-check: --ops: empty value\n"},
      // An empty value is no value, not the option turned off.
      {{"run", "--port", "p", "--report="}, "fpu-check: --report: empty value\n"},
      {{"expect"}, "fpu-check: expect: missing CASE\n"},
      {{"expect", "--port", "p", "3F800000+40000000"}, "fpu-check: --port is not for 'expect'\n"},
      {{"expect", "--seed", "1", "3F800000+40000000"}, "fpu-check: --seed is not for 'expect'\n"},
      {{"expect", "--float", "f8", "x"},
       "fpu-check: --float: not f16, bf16, f32, f64, e4m3 or e5m2: 'f8'\n"},
      {{"run", "--port", "p", "--saturate"}, "fpu-check: --saturate is not for 'run'\n"},
      {{"run", "--port", "p", "--r", "x"},
       "fpu-check: --r is ambiguous: --rounding, --rm-name, --resume, --resume-or-start, "
       "--report\n"},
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
      {{"explain"}, "fpu-check: explain: one REPORT expected\n"},
      {{"explain", "r.csv", "--seed", "1"}, "fpu-check: --seed is not for 'explain'\n"},
      {{"shrink", "3F800000+33800001"}, "fpu-check: shrink: one --port expected\n"},
      {{"shrink", "--port", "p"}, "fpu-check: shrink: missing CASE\n"},
      {{"shrink", "--port", "p", "3F800000+3380000"},
       "fpu-check: shrink: not a case: '3F800000+3380000'\n"},
      {{"shrink", "--port", "p", "--json", "3F800000+33800001"},
       "fpu-check: --json is not for 'shrink'\n"},
      {{"shrink", "--port", "p", "sqrt 40800000"},
       "fpu-check: shrink: 'sqrt 40800000': the workbench reading has + - * / only; add --model "
       "ieee\n"},
      // The unit's line format is checked before any port is opened.
      {{"run", "--port", "p", "--answer", "(?<z>[0-9A-F]{8}"},
       "fpu-check: --answer '(?<z>[0-9A-F]{8}': missing closing parenthesis at offset 16\n"},
      {{"run", "--port", "p", "--answer", "= (?<result>\\w+)"},
       // A message writes a backslash doubled, as the reports do.
       "fpu-check: --answer '= (?<result>\\\\w+)': no group z for the result, as in "
       "(?<z>[0-9A-Fa-f]{8})\n"},
      {{"run", "--port", "p", "--send", "{a}{op}{b} {rm}", "--rm-name", "near_even=RNE",
        "--rounding", "near_even,max"},
       "fpu-check: --send '{a}{op}{b} {rm}': {rm}: no --rm-name for max\n"},
      {{"run", "--port", "p", "--send", "{op} {a} {b} {c}"},
       "fpu-check: --send '{op} {a} {b} {c}': {c}: no operation of the run takes a third "
       "operand\n"},
      {{"run", "--port", "p", "--rounding", "all"},
       "fpu-check: --rounding: the cases take the modes in turn, so --send needs {rm}\n"},
      {{"run", "--port", "p", "--rounding", "min,min"},
       "fpu-check: --rounding: not near_even, near_maxMag, minMag, min, max, odd, a list of them "
       "or all: 'min,min'\n"},
      {{"vectors", "--rounding", "min,max"},
       "fpu-check: --rounding: a list of modes is for 'run' only\n"},
      {{"run", "--port", "p", "--flag-names", "NX,UF,OF,DZ,NV"},
       "fpu-check: --flag-names: needs an --answer with a group flags\n"},
      {{"run", "--port", "p", "--op-name", "x=TIMES"},
       "fpu-check: --op-name: not OP=TEXT with OP an operation's name or symbol: 'x=TIMES'\n"},
      {{"run", "--port", "p", "--tininess", "never"},
       "fpu-check: --tininess: not after or before: 'never'\n"},
      {{"run", "--profile", "/nonexistent/unit.profile"},
       "fpu-check: /nonexistent/unit.profile: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const ParsedCommand parsed = Parse(c.arguments);
    // Not fatal, so one wrong message does not hide the rows after it.
    EXPECT_EQ(parsed.kind, ParsedCommand::Kind::kUsageError);
    // The std::string is needed for the '+', which cannot join two plain character pointers.
    EXPECT_EQ(parsed.text,
              std::string(c.message) + "Try 'fpu-check --help' for more information.\n");
  }
}

// A prefix stands for the one option of the command it begins: explain takes --json and
// not --junit, run --junit and not --json.
TEST(ParseCommandLine, PrefixOfTheCommandsOwnOption) {
  // Calls the parser directly, so the program name has to be given as the first element.
  const ParsedCommand explain = ParseCommandLine({"fpu-check", "explain", "r.csv", "--j"}, "1");
  ASSERT_EQ(explain.kind, ParsedCommand::Kind::kExplain) << explain.text;
  EXPECT_TRUE(explain.explain.json);
  // The same "--j" now takes the "x" after it as its value, because --junit needs one and --json
  // does not. Were prefixes matched against the options of all commands, both calls would be
  // ambiguous.
  const ParsedCommand run = ParseCommandLine({"fpu-check", "run", "--port", "p", "--j", "x"}, "1");
  ASSERT_EQ(run.kind, ParsedCommand::Kind::kRun) << run.text;
  EXPECT_EQ(run.run.junit, "x");
}

}  // namespace
}  // namespace fpw
