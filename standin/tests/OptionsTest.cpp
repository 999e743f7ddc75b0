/*
 * Checks how a list of arguments becomes a CommandLine: an action, the options to serve with, or
 * an error text. Each test passes literal arguments through Parse and compares the fields that
 * come back; no unit is started. Where options are examined, the action is usually asserted first
 * and the parser's error printed, so a refused command line shows its reason instead of a row of
 * wrong fields. The error texts are compared word for word in places, so rewording a message or
 * adding an option can require a change here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "standin/Options.h"

namespace fpw {
namespace {

// The list holds the arguments alone, without a program name in front: the first element is
// already parsed as an option.
CommandLine Parse(std::vector<const char*> args) { return ParseCommandLine(args); }

TEST(ParseCommandLine, DefaultsAreTheTerminalUnit) {
  const CommandLine command_line = Parse({});
  ASSERT_EQ(command_line.action, CommandLine::Action::kServe);
  const StandInOptions& options = command_line.options;
  EXPECT_FALSE(options.pty);
  EXPECT_EQ(options.reading, Reading::kWorkbench);
  EXPECT_EQ(options.rounding, Rounding::kNearEven);
  // The line end has an unset state, distinct from every value --line-end can give.
  EXPECT_FALSE(options.line_end);
  EXPECT_FALSE(options.echo);
  EXPECT_EQ(options.baud, 0u);
  EXPECT_EQ(options.delay_ms, 0u);
  // The counts are unsigned, so a sum of zero stands for all three being zero.
  EXPECT_EQ(options.faults.wrong_every + options.faults.drop_every + options.faults.garble_every,
            0u);
}

TEST(ParseCommandLine, EveryOptionInBothForms) {
  // Both lists hold the same options and values, first with each value as an argument of its own,
  // then joined by "=". One set of expectations therefore serves for both. --delay-ms is given 0
  // because its range starts there, while --baud and --wrong-every start at 1.
  for (const std::vector<const char*>& args :
       {std::vector<const char*>{"--pty",        "--model", "workbench",      "--rounding",
                                 "minMag",       "--echo",  "--line-end",     "lf",
                                 "--baud",       "115200",  "--wrong-every",  "3",
                                 "--drop-every", "4",       "--garble-every", "5",
                                 "--delay-ms",   "0",       "--record",       "r.txt"},
        std::vector<const char*>{"--pty", "--model=workbench", "--rounding=minMag", "--echo",
                                 "--line-end=lf", "--baud=115200", "--wrong-every=3",
                                 "--drop-every=4", "--garble-every=5", "--delay-ms=0",
                                 "--record=r.txt"}}) {
    const CommandLine command_line = Parse(args);
    ASSERT_EQ(command_line.action, CommandLine::Action::kServe) << command_line.error;
    const StandInOptions& options = command_line.options;
    EXPECT_TRUE(options.pty);
    EXPECT_EQ(options.reading, Reading::kWorkbench);
    EXPECT_EQ(options.rounding, Rounding::kMinMag);
    EXPECT_TRUE(options.echo);
    EXPECT_EQ(options.line_end, LineEnd::kLf);
    EXPECT_EQ(options.baud, 115200u);
    EXPECT_EQ(options.faults.wrong_every, 3u);
    EXPECT_EQ(options.faults.drop_every, 4u);
    EXPECT_EQ(options.faults.garble_every, 5u);
    EXPECT_EQ(options.record_path, "r.txt");
  }
}

TEST(ParseCommandLine, PrefixesAndHelp) {
  // A prefix works as long as it fits one option only: --garble-e is just long enough to tell
  // --garble-every from --garble-once, and --pt to tell --pty from --platform. A new option that
  // shares one of these beginnings would make it ambiguous and fail this test.
  const CommandLine command_line = Parse({"--pt", "--ec", "--garble-e=2", "--round", "max"});
  ASSERT_EQ(command_line.action, CommandLine::Action::kServe) << command_line.error;
  EXPECT_TRUE(command_line.options.pty);
  EXPECT_TRUE(command_line.options.echo);
  EXPECT_EQ(command_line.options.faults.garble_every, 2u);
  EXPECT_EQ(command_line.options.rounding, Rounding::kMax);
  // Help is the action even when a valid serving option comes before it.
  EXPECT_EQ(Parse({"--pty", "--help"}).action, CommandLine::Action::kHelp);
  EXPECT_EQ(Parse({"-h"}).action, CommandLine::Action::kHelp);
  EXPECT_EQ(Parse({"--vers"}).action, CommandLine::Action::kVersion);
  // The two blanks in front and the N behind tie this to the option's own entry in the help, not
  // to a mention of its name in running text.
  EXPECT_NE(UsageText().find("  --garble-every N"), std::string::npos);
}

TEST(ParseCommandLine, OddRoundingAndX86Overflow) {
  const CommandLine command_line = Parse({"--rounding", "odd", "--int-overflow=x86"});
  ASSERT_EQ(command_line.action, CommandLine::Action::kServe) << command_line.error;
  EXPECT_EQ(command_line.options.rounding, Rounding::kOdd);
  EXPECT_EQ(command_line.options.platform.Resolved().int_overflow, IntOverflow::kX86);
  // With no platform option at all, resolving gives the same fields as a default Platform.
  EXPECT_EQ(Parse({}).options.platform.Resolved(), Platform());
}

// A field given on its own wins over the platform's, before or after --platform.
TEST(ParseCommandLine, PlatformFieldsGivenAloneWin) {
  // The second list puts --platform last. If the parser copied the platform's fields over the
  // options as it met the name, the three fields given earlier would be lost, and only this order
  // would show it.
  for (const std::vector<const char*>& args :
       {std::vector<const char*>{"--platform", "arm", "--nan", "default", "--min-max=minNum",
                                 "--no-exact"},
        std::vector<const char*>{"--nan", "default", "--no-exact", "--min-max=minNum",
                                 "--platform=arm"}}) {
    const CommandLine command_line = Parse(args);
    ASSERT_EQ(command_line.action, CommandLine::Action::kServe) << command_line.error;
    // Starting from the whole Arm set and replacing three fields also checks that the remaining
    // fields still come from --platform.
    Platform expected = PlatformOf(Architecture::kArm);
    expected.nan = NaNRule::kDefault;
    expected.min_max = MinMax::kMinNum;
    expected.exact_conversions = false;
    EXPECT_EQ(command_line.options.platform.Resolved(), expected);
  }
  EXPECT_EQ(Parse({"--platform", "sparc"}).action, CommandLine::Action::kError);
}

TEST(ParseCommandLine, FaultsRepeat) {
  // div-truncate is given twice on purpose: the faults are kept as a set of bits, so the repeat is
  // accepted and changes nothing, and two bits are expected from three options.
  const CommandLine command_line =
      Parse({"--fault", "div-truncate", "--fault=zero-sign-min", "--fault", "div-truncate"});
  ASSERT_EQ(command_line.action, CommandLine::Action::kServe) << command_line.error;
  SeededFaults expected;
  expected.set(static_cast<std::size_t>(SeededFault::kDivTruncate));
  expected.set(static_cast<std::size_t>(SeededFault::kZeroSignMin));
  EXPECT_EQ(command_line.options.faults.seeded, expected);
  // Only the start of the message is compared, so the fault names listed after the first can
  // change without touching this test.
  EXPECT_TRUE(Parse({"--fault", "div-round"}).error.starts_with("--fault: not mul-ties-to-zero"));
}

TEST(ParseCommandLine, ServiceAndFaultsOfOneCase) {
  EXPECT_EQ(Parse({}).options.service, Service::kPipelined);
  const CommandLine command_line =
      Parse({"--serve", "one-at-a-time", "--flip-sign-every", "2", "--wrong-once=3",
             "--garble-once", "4", "--stall-stops-reading"});
  ASSERT_EQ(command_line.action, CommandLine::Action::kServe) << command_line.error;
  const StandInOptions& options = command_line.options;
  EXPECT_EQ(options.service, Service::kOneAtATime);
  EXPECT_EQ(options.faults.flip_sign_every, 2u);
  EXPECT_EQ(options.faults.wrong_once, 3u);
  EXPECT_EQ(options.faults.garble_once, 4u);
  EXPECT_TRUE(options.stall_stops_reading);
  EXPECT_EQ(Parse({"--serve", "serial"}).error,
            "--serve: not pipelined or one-at-a-time: 'serial'");
  // The help says what --wrong-every makes of a NaN, and names every seeded fault.
  EXPECT_NE(UsageText().find("becomes the infinity of its sign (7F800000"), std::string::npos);
  // The loop runs over the enum's values up to kCount, so a fault added before kCount must also
  // appear in the help for this test to pass.
  for (std::size_t i = 0; i < static_cast<std::size_t>(SeededFault::kCount); ++i) {
    EXPECT_NE(UsageText().find(SeededFaultName(static_cast<SeededFault>(i))), std::string::npos);
  }
}

TEST(ParseCommandLine, ErrorsNameTheOption) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  // Several of these sit just outside a limit: 4294967296 is one more than 32 bits hold, 7FC0000
  // is one digit short of eight, and ' 5' shows that a leading blank is not skipped. The --d entry
  // lists every option it could mean, in a fixed order, so a new option starting with --d changes
  // that text. In the last two entries each option is acceptable by itself and only the
  // combination is refused.
  const Case cases[] = {
      {{"--fast"}, "unknown option: '--fast'"},
      {{"--baud"}, "--baud: missing value"},
      {{"--echo=yes"}, "--echo takes no value"},
      {{"--baud", "0"}, "--baud: not a number from 1 to 4294967295: '0'"},
      {{"--wrong-every=4294967296"},
       "--wrong-every: not a number from 1 to 4294967295: '4294967296'"},
      {{"--delay-ms", " 5"}, "--delay-ms: not a number from 0 to 4294967295: ' 5'"},
      {{"--line-end", "nl"}, "--line-end: not cr, lf or crlf: 'nl'"},
      {{"--int-overflow", "mips"}, "--int-overflow: not riscv, x86 or arm: 'mips'"},
      {{"--record="}, "--record: empty value"},
      {{"--answer-constant", "7FC0000"}, "--answer-constant: not eight hex digits: '7FC0000'"},
      {{"--d", "5"},
       "--d is ambiguous: --dialect, --drop-every, --delay-ms, --delay-every, --duplicate-every"},
      {{"-p"}, "unknown option: '-p'"},
      {{"pty"}, "unexpected argument: 'pty'"},
      {{"--float", "f8"}, "--float: not f16, bf16, f32, f64, e4m3 or e5m2: 'f8'"},
      {{"--float", "f16", "--dialect", "words"}, "--float: case lines only"},
      {{"--float", "f64", "--flip-sign-every", "3"},
       "--float: the faults that change an answer's bits are f32's (wrong-every, "
       "flip-sign-every, wrong-once, wrong-flags-every, fault, answer-constant)"},
  };
  for (const Case& c : cases) {
    // The expected text names the failing entry, as the entries have no name of their own.
    SCOPED_TRACE(c.error);
    const CommandLine command_line = Parse(c.args);
    EXPECT_EQ(command_line.action, CommandLine::Action::kError);
    EXPECT_EQ(command_line.error, c.error);
  }
}

}  // namespace
}  // namespace fpw
