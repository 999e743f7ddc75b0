// fpu-standin without --pty: serving its stdin and stdout, inside a terminal window, on
// a serial line, or between pipes.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "testing/StandInProcess.h"

namespace fpw::test_support {
namespace {

// A pseudo-terminal pair whose slave side becomes the stand-in's stdin and stdout.
struct TerminalPair {
  UniqueFd master;
  UniqueFd slave;

  explicit TerminalPair(bool raw) {
    master.Reset(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!master.Valid() || grantpt(master.Get()) != 0 || unlockpt(master.Get()) != 0) return;
    slave = raw ? OpenRaw(ptsname(master.Get()))
                : UniqueFd(open(ptsname(master.Get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
  }
};

// Waits until the stand-in on the slave side has set up its terminal: typing before that
// would be echoed by the kernel.
void WaitForLineInput(int master) {
  const auto deadline = std::chrono::steady_clock::now() + kIoTimeout;
  termios settings{};
  while (tcgetattr(master, &settings) == 0 &&
         ((settings.c_lflag & ECHO) || !(settings.c_lflag & ICANON)) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// In a terminal window the kernel turns the LF it writes into CR LF, and nothing typed is
// echoed; on a serial line (a raw pseudo-terminal, as behind a serial terminal program)
// the stand-in writes the CR LF itself, as a serial device does, so that the answers
// start at the left margin and carry no blanks when selected. Either way, Ctrl-D ends it
// and it leaves the terminal as it found it, blocking, for the shell that comes next.
TEST(TerminalMode, EveryTerminalSeesCrLf) {
  for (const bool raw : {false, true}) {
    SCOPED_TRACE(raw ? "raw" : "terminal window");
    TerminalPair pair(raw);
    ASSERT_TRUE(pair.slave.Valid());
    termios before{};
    ASSERT_EQ(tcgetattr(pair.slave.Get(), &before), 0);
    StandInProcess process({}, pair.slave.Get(), pair.slave.Get());
    WaitForLineInput(pair.master.Get());
    ASSERT_TRUE(WriteAll(pair.master.Get(), "3F800000+40000000\r"));
    EXPECT_EQ(ReadBytes(pair.master.Get(), 10), "40400000\r\n");
    ASSERT_TRUE(WriteAll(pair.master.Get(), "\x04"));
    EXPECT_EQ(process.Wait(), 0);
    termios after{};
    ASSERT_EQ(tcgetattr(pair.slave.Get(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(fcntl(pair.slave.Get(), F_GETFL) & O_NONBLOCK, 0);
  }
}

TEST(TerminalMode, PipesGetCrLfAndTheRecordHoldsEveryLine) {
  char dir_template[] = "/tmp/fpw-standin-XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::string record = std::string(dir_template) + "/record";
  StandInProcess process({"--record", record});
  ASSERT_TRUE(WriteAll(process.Stdin(), "3F800000+40000000\n3f800000*c0a00000\r\n\nX\n"));
  process.CloseStdin();
  EXPECT_EQ(ReadToEnd(process.Stdout()), "40400000\r\nC0A00000\r\nerror: not a case\r\n");
  EXPECT_EQ(process.Wait(), 0);
  std::ifstream file(record);
  std::stringstream recorded;
  recorded << file.rdbuf();
  EXPECT_EQ(recorded.str(), "3F800000+40000000\n3f800000*c0a00000\n\nX\n");
  std::remove(record.c_str());
  rmdir(dir_template);
}

// Delayed answers are still written when the input ends first, and served one at a
// time, the lines still waiting are answered too.
TEST(TerminalMode, EndOfInputWaitsForDelayedAnswers) {
  for (const char* service : {"pipelined", "one-at-a-time"}) {
    SCOPED_TRACE(service);
    StandInProcess process({"--delay-ms", "100", "--line-end", "lf", "--serve", service});
    ASSERT_TRUE(WriteAll(process.Stdin(), "3F800000+40000000\n3F800000+3F800000\n"));
    process.CloseStdin();
    EXPECT_EQ(ReadToEnd(process.Stdout()), "40400000\n40000000\n");
    EXPECT_EQ(process.Wait(), 0);
  }
}

TEST(CommandLine, TroubleIsOneLineAndStatusTwo) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frobnicate"},      {"--baud"},
      {"--baud", "0"},       {"--baud=fast"},
      {"--model", "x"},      {"--rounding=up"},
      {"--line-end", "r"},   {"--drop-every", "-1"},
      {"--pty=yes"},         {"stray"},
      {"--delay-ms", "1e3"}, {"--record", "/nonexistent-dir/record"},
  };
  for (const std::vector<std::string>& args : bad) {
    SCOPED_TRACE(args.front());
    StandInProcess process(args);
    process.CloseStdin();
    const std::string error = ReadToEnd(process.Stderr());
    EXPECT_EQ(process.Wait(), 2);
    EXPECT_EQ(ReadToEnd(process.Stdout()), "");
    EXPECT_EQ(error.rfind("fpu-standin: ", 0), 0u) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
  }
}

TEST(CommandLine, HelpAndVersionOnStdout) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    StandInProcess process({option});
    const std::string text = ReadToEnd(process.Stdout());
    EXPECT_EQ(process.Wait(), 0);
    EXPECT_NE(text.find("fpu-standin"), std::string::npos);
    EXPECT_EQ(ReadToEnd(process.Stderr()), "");
  }
}

}  // namespace
}  // namespace fpw::test_support
