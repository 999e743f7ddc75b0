// fpu-standin --pty as a client meets it: over a real pseudo-terminal, opened raw.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "standin/LinePacer.h"
#include "testing/StandInProcess.h"

namespace fpw::test_support {
namespace {

using Clock = std::chrono::steady_clock;

// A running fpu-standin --pty and a client connected to its pseudo-terminal.
class PtySession {
 public:
  explicit PtySession(std::vector<std::string> args)
      : standin_(std::move(args)), client_(OpenRaw(standin_.path())) {}

  bool Connected() { return standin_.process().Started() && client_.Valid(); }
  StandInProcess& Process() { return standin_.process(); }
  const std::string& Path() const { return standin_.path(); }
  int Client() const { return client_.Get(); }
  void HangUp() { client_.Reset(); }

  // Sends `lines` in one write and reads `bytes` bytes of answers.
  std::string Exchange(std::string_view lines, std::size_t bytes) {
    if (!WriteAll(client_.Get(), lines)) return "(write failed)";
    return ReadBytes(client_.Get(), bytes);
  }

  // Nothing more arrives within a short while.
  bool Quiet() { return ReadBytes(client_.Get(), 1, std::chrono::milliseconds(100)).empty(); }

 private:
  StandInPty standin_;
  UniqueFd client_;
};

struct AnswerCase {
  const char* line;
  const char* answer;
};

// Each reading, rounding and dialect answers a table of cases chosen where they differ,
// and a line of every operation in both dialects.
struct ModelCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<AnswerCase> cases;
};

void PrintTo(const ModelCase& model_case, std::ostream* os) { *os << model_case.name; }

class StandInAnswers : public ::testing::TestWithParam<ModelCase> {};

TEST_P(StandInAnswers, AnswerEachCase) {
  PtySession session(GetParam().args);
  ASSERT_TRUE(session.Connected());
  std::string lines;
  std::string answers;
  for (const AnswerCase& answer_case : GetParam().cases) {
    lines += std::string(answer_case.line) + "\r\n";
    answers += std::string(answer_case.answer) + "\r\n";
  }
  EXPECT_EQ(session.Exchange(lines, answers.size()), answers);
  EXPECT_TRUE(session.Quiet());
}

INSTANTIATE_TEST_SUITE_P(
    Models, StandInAnswers,
    ::testing::Values(
        ModelCase{"IeeeNearEven",
                  {"--model=ieee"},
                  {
                      {"3F800000+40000000", "40400000"},  // 1 + 2 = 3
                      {"3f800000*c0a00000", "C0A00000"},  // lower-case hex: 1 * -5
                      {"40400000-40400000", "00000000"},  // 3 - 3 = +0
                      {"3F800000/00000000", "7F800000"},  // 1 / 0 = +inf
                      {"3F800000+33800000", "3F800000"},  // a tie, to even: down
                      {"3F800001+33800000", "3F800002"},  // a tie, to even: up
                      {"00800000*3F000000", "00400000"},  // subnormal, not flushed
                      {"7F7FFFFF*40000000", "7F800000"},  // overflow to +inf
                      {"7F800000-7F800000", "7FC00000"},  // inf - inf: the quiet NaN
                  }},
        ModelCase{"IeeeNearMaxMag",
                  {"--model", "ieee", "--rounding", "near_maxMag"},
                  {
                      {"3F800000+33800000", "3F800001"},  // a tie, away from zero
                      {"BF800000-33800000", "BF800001"},
                  }},
        ModelCase{"IeeeTowardZero",
                  {"--model=ieee", "--rounding=minMag"},
                  {
                      {"3F800000+33800001", "3F800000"},
                      {"7F7FFFFF*40000000", "7F7FFFFF"},  // overflow stops at the largest
                  }},
        ModelCase{"IeeeDownAndUp",
                  {"--model=ieee", "--rounding", "min"},
                  {
                      {"3F800000+33800001", "3F800000"},
                      {"BF800000-33800001", "BF800001"},
                  }},
        ModelCase{"IeeeUp",
                  {"--model=ieee", "--rounding", "max"},
                  {
                      {"3F800000+33800001", "3F800001"},
                      {"BF800000-33800001", "BF800000"},
                  }},
        ModelCase{"IeeeEveryOperation",
                  {"--model=ieee"},
                  {
                      {"3F800000+40000000", "40400000"},
                      {"40400000-40400000", "00000000"},
                      {"3F800000*C0A00000", "C0A00000"},
                      {"3F800000/00000000", "7F800000"},
                      {"sqrt 40800000", "40000000"},
                      {"fma 3F800000 3F800000 BF800000", "00000000"},  // exact cancellation
                      {"rem 40400000 40000000", "BF800000"},
                      {"min 7FC00000 3F800000", "3F800000"},
                      {"max 80000000 00000000", "00000000"},
                      {"eq 3F800000 40000000", "0"},
                      {"lt 3F800000 40000000", "1"},
                      {"le 7FC00000 7FC00000", "0"},
                      {"eq_signaling 3F800000 3F800000", "1"},
                      {"lt_quiet 40000000 3F800000", "0"},
                      {"le_quiet 3F800000 3F800000", "1"},
                      {"f2i 4F000000", "7FFFFFFF"},  // 2^31: the top of the range
                      {"f2u bf800000", "00000000"},  // -1: the bottom
                      {"i2f 00000001", "3F800000"},
                      {"u2f 00000010", "41800000"},
                      {"rint 3FC00000", "40000000"},
                  }},
        ModelCase{"WordsEveryOperation",
                  {"--model=ieee", "--dialect", "words", "--int-overflow", "x86"},
                  {
                      {"ADD 3F800000 40000000", "= 40400000 00"},
                      {"SUB 3F800000 3F800000 RDN", "= 80000000 00"},
                      {"MUL 3F800001 3F800001 ROD", "= 3F800003 01"},  // 1 + 2^-22 + 2^-46
                      {"DIV 3F800000 40400000", "= 3EAAAAAB 01"},
                      {"SQRT 3F800000", "= 3F800000 00"},
                      {"FMA 3F800000 40000000 40400000", "= 40A00000 00"},
                      {"REM 40A00000 40000000", "= 3F800000 00"},
                      {"MIN 80000000 00000000", "= 80000000 00"},
                      {"MAX 7FC00000 BF800000", "= BF800000 00"},
                      {"EQ 3F800000 3F800000", "= 1 00"},
                      {"LT 7FC00000 3F800000", "= 0 10"},
                      {"LE 3F800000 40000000", "= 1 00"},
                      {"EQ_SIGNALING 7FC00000 3F800000", "= 0 10"},
                      {"LT_QUIET 7FC00000 3F800000", "= 0 00"},
                      {"LE_QUIET 40000000 3F800000", "= 0 00"},
                      {"F2I 4F000000", "= 80000000 10"},
                      {"F2U 40400000", "= 00000003 00"},
                      {"I2F 80000000", "= CF000000 00"},
                      {"U2F 80000000", "= 4F000000 00"},
                      {"RINT 40200000 RUP", "= 40400000 01"},
                  }},
        ModelCase{"WorkbenchByDefault",
                  {},
                  {
                      {"3F800000+40000000", "40400000"},
                      {"00000000+00000000", "00800000"},  // field 0 is 2^-127, not zero
                      {"00800000*3F000000", "00000000"},  // 2^-127: field 0, no subnormal
                      {"7F7FFFFF*40000000", "7FFFFFFF"},  // field 255 is 2^128 x 1.f
                      // No workbench pattern: what binary32 hardware answers.
                      {"40400000-40400000", "00000000"},
                      {"7F000000*7F000000", "7F800000"},
                      {"sqrt 40800000", "error: sqrt needs --model ieee"},
                  }}),
    [](const ::testing::TestParamInfo<ModelCase>& param) { return std::string(param.param.name); });

TEST(StandInLines, EachLineEndEndsOneLine) {
  PtySession session({});
  ASSERT_TRUE(session.Connected());
  // CR, LF and CR LF each end one line; an empty line gets nothing.
  EXPECT_EQ(session.Exchange("3F800000+3F800000\r3F800000+40000000\n\r\n"
                             "40000000+40000000\r\n",
                             30),
            "40000000\r\n40400000\r\n40800000\r\n");
  EXPECT_EQ(session.Exchange("hello\r\n", 19), "error: not a case\r\n");
  // A line cut in two writes, the second starting with the LF of a CR LF.
  WriteAll(session.Client(), "3F800000+3F");
  EXPECT_TRUE(session.Quiet());
  EXPECT_EQ(session.Exchange("800000\r", 10), "40000000\r\n");
  EXPECT_EQ(session.Exchange("\n3F800000+3F800000\r\n", 10), "40000000\r\n");
  EXPECT_TRUE(session.Quiet());
}

TEST(StandInLines, LineEndOption) {
  for (const auto& [name, end] : {std::pair{"cr", "\r"}, {"lf", "\n"}, {"crlf", "\r\n"}}) {
    SCOPED_TRACE(name);
    PtySession session({"--line-end", name});
    ASSERT_TRUE(session.Connected());
    const std::string expected = std::string("40000000") + end + "error: not a case" + end;
    EXPECT_EQ(session.Exchange("3F800000+3F800000\rX\r", expected.size()), expected);
  }
}

TEST(StandInLines, EchoComesBeforeEachAnswer) {
  PtySession session({"--echo"});
  ASSERT_TRUE(session.Connected());
  const std::string sent = "3F800000+3F800000\r3F800000+40000000\r\n";
  const std::string expected = "3F800000+3F800000\r40000000\r\n3F800000+40000000\r\n40400000\r\n";
  EXPECT_EQ(session.Exchange(sent, expected.size()), expected);
}

TEST(StandInFaults, EachFaultOnItsCount) {
  struct FaultRun {
    const char* name;
    std::vector<std::string> args;
    std::vector<const char*> answers;  // to case n, 1 + 1 each; nullptr: none
  };
  // clang-format off
  const FaultRun runs[] = {
      // Case n answered: 1, 2, 7 right; 3, 6, 9 wrong; 4, 8 garbled; 5, 10 dropped; 12
      // (wrong and garbled) garbled; 15 (wrong and dropped) and 20 (garbled and dropped)
      // dropped.
      {"every", {"--wrong-every", "3", "--garble-every=4", "--drop-every", "5"},
       {"40000000", "40000000", "40000001", "error: overflow", nullptr,
        "40000001", "40000000", "error: overflow", "40000001", nullptr,
        "40000000", "error: overflow", "40000000", "40000000", nullptr,
        "error: overflow", "40000000", "40000001", "40000000", nullptr}},
      // Signs flipped on 2, 4 and 6; once wrong on 3, once garbled on 5.
      {"sign and once", {"--flip-sign-every", "2", "--wrong-once", "3", "--garble-once=5"},
       {"40000000", "C0000000", "C0000000", "C0000000", "error: overflow",
        "C0000000", "40000000"}},
  };
  // clang-format on
  for (const char* service : {"pipelined", "one-at-a-time"}) {
    for (const FaultRun& run : runs) {
      SCOPED_TRACE(std::string(service) + ", " + run.name);
      std::vector<std::string> args = run.args;
      args.insert(args.end(), {"--serve", service});
      PtySession session(args);
      ASSERT_TRUE(session.Connected());
      // The lines that are no case count for nothing.
      std::string lines = "junk\r\n\r\n";
      std::string answers = "error: not a case\r\n";
      for (const char* answer : run.answers) {
        lines += "3F800000+3F800000\r\n";
        if (answer != nullptr) answers += std::string(answer) + "\r\n";
      }
      EXPECT_EQ(session.Exchange(lines, answers.size()), answers);
      EXPECT_TRUE(session.Quiet());
    }
  }
}

// Any NaN answers a NaN in the ieee reading, so a wrong NaN is no NaN at all; in the
// workbench reading the same pattern is a number like any other.
TEST(StandInFaults, WrongAnswerToANanIsNoNan) {
  for (const auto& [model, answer] : {std::pair{"ieee", "7F800000"}, {"workbench", "FFC00001"}}) {
    SCOPED_TRACE(model);
    PtySession session({"--model", model, "--wrong-every", "1"});
    ASSERT_TRUE(session.Connected());
    EXPECT_EQ(session.Exchange("FFC00000*3F800000\r", 10), std::string(answer) + "\r\n");
  }
}

// A unit stuck on one pattern: a NaN, whatever the case.
TEST(StandInFaults, AnswerConstantAnswersEveryCase) {
  PtySession session({"--answer-constant", "7fc00000"});
  ASSERT_TRUE(session.Connected());
  EXPECT_EQ(session.Exchange("3F800000+3F800000\r00000000/00000000\r", 20),
            "7FC00000\r\n7FC00000\r\n");
}

TEST(StandInFaults, DelayHoldsEachAnswerButNotTheReading) {
  PtySession session({"--delay-ms", "300"});
  ASSERT_TRUE(session.Connected());
  const Clock::time_point start = Clock::now();
  WriteAll(session.Client(), "3F800000+3F800000\r");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  WriteAll(session.Client(), "3F800000+40000000\r40000000+40000000\r");
  EXPECT_EQ(ReadBytes(session.Client(), 10), "40000000\r\n");
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
  // The later two were read while the first waited: they follow 300 ms after their own
  // arrival, not 300 ms after the first answer.
  EXPECT_EQ(ReadBytes(session.Client(), 20), "40400000\r\n40800000\r\n");
  const auto elapsed = Clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::milliseconds(400));
}

// Served one line at a time, lines sent together are answered one after the other, each
// the delay after the answer before, where a pipelined unit answers them all at once.
TEST(StandInService, OneAtATimeBuildsABacklog) {
  constexpr auto kDelay = std::chrono::milliseconds(150);
  // The least each answer's arrival may be off the ideal: the scheduler's wake-up.
  constexpr auto kSlack = std::chrono::milliseconds(20);
  for (const char* service : {"pipelined", "one-at-a-time"}) {
    SCOPED_TRACE(service);
    const bool one_at_a_time = std::string_view(service) == "one-at-a-time";
    PtySession session({"--serve", service, "--delay-ms", std::to_string(kDelay.count())});
    ASSERT_TRUE(session.Connected());
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(WriteAll(session.Client(),
                         "3F800000+3F800000\r3F800000+40000000\r"
                         "40000000+40000000\r"));
    std::vector<Clock::duration> arrivals;
    for (const char* answer : {"40000000\r\n", "40400000\r\n", "40800000\r\n"}) {
      EXPECT_EQ(ReadBytes(session.Client(), 10), answer);
      arrivals.push_back(Clock::now() - start);
    }
    for (std::size_t i = 0; i < arrivals.size(); ++i) {
      SCOPED_TRACE(i);
      const int answers_before = one_at_a_time ? static_cast<int>(i) : 0;
      EXPECT_GE(arrivals[i], kDelay * (answers_before + 1) - kSlack);
      if (!one_at_a_time) {
        EXPECT_LT(arrivals[i], 2 * kDelay);
      }
    }
  }
}

// What the unit has read shows in its record: a stall that stops reading leaves the
// lines sent meanwhile unread until it ends, as a unit served one line at a time always
// does; every line is answered once the stall is over.
TEST(StandInService, StallThatStopsReadingLeavesLinesUnread) {
  struct StallRun {
    std::vector<std::string> args;
    std::size_t read_during_stall;
  };
  const StallRun runs[] = {
      {{}, 4},
      {{"--stall-stops-reading"}, 1},
      {{"--serve", "one-at-a-time"}, 1},
  };
  char dir_template[] = "/tmp/fpw-standin-XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::string record = std::string(dir_template) + "/record";
  for (const StallRun& run : runs) {
    SCOPED_TRACE(run.args.empty() ? "pipelined" : run.args[0]);
    std::remove(record.c_str());
    std::vector<std::string> args = {"--stall-after", "1", "--stall-ms", "600", "--record", record};
    args.insert(args.end(), run.args.begin(), run.args.end());
    PtySession session(args);
    ASSERT_TRUE(session.Connected());
    EXPECT_EQ(session.Exchange("3F800000+3F800000\r", 10), "40000000\r\n");
    const Clock::time_point stall_start = Clock::now();
    ASSERT_TRUE(WriteAll(session.Client(),
                         "3F800000+40000000\r40000000+40000000\r"
                         "40000000+40400000\r"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto recorded_lines = [&record] {
      std::ifstream file(record);
      std::size_t lines = 0;
      for (std::string line; std::getline(file, line);) ++lines;
      return lines;
    };
    EXPECT_EQ(recorded_lines(), run.read_during_stall);
    EXPECT_EQ(ReadBytes(session.Client(), 30), "40400000\r\n40800000\r\n40A00000\r\n");
    EXPECT_GE(Clock::now() - stall_start, std::chrono::milliseconds(500));
    EXPECT_EQ(recorded_lines(), 4u);
  }
  std::remove(record.c_str());
  rmdir(dir_template);
}

TEST(StandInPacing, BaudBoundsTheSpeed) {
  constexpr int kBaud = 9600;
  constexpr int kCases = 24;
  PtySession session({"--baud", std::to_string(kBaud)});
  ASSERT_TRUE(session.Connected());
  std::string lines;
  for (int i = 0; i < kCases; ++i) lines += "3F800000+3F800000\r";
  const Clock::time_point start = Clock::now();
  const std::string answers = session.Exchange(lines, kCases * 10);
  const auto elapsed = Clock::now() - start;
  EXPECT_EQ(answers.size(), kCases * 10u);
  // 240 bytes at 960 bytes a second: 250 ms, less what the pacer hands over ahead of
  // time (at most two leads and a byte).
  EXPECT_GE(elapsed,
            std::chrono::milliseconds(250) - 2 * LinePacer::kLead - std::chrono::milliseconds(2));
}

TEST(StandInLifetime, WaitsForItsFirstClientAndEndsWhenItHangsUp) {
  StandInProcess process({"--pty"});
  const std::string path = process.FirstLine();
  ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
  EXPECT_EQ(ReadToEnd(process.Stdout()), "");  // the path is all it writes there
  // No client has opened the pseudo-terminal yet: it must not take that for a hang-up.
  EXPECT_FALSE(process.Wait(std::chrono::milliseconds(200)));
  {
    UniqueFd client = OpenRaw(path);
    ASSERT_TRUE(WriteAll(client.Get(), "3F800000+3F800000\r"));
    EXPECT_EQ(ReadBytes(client.Get(), 10), "40000000\r\n");
  }
  EXPECT_EQ(process.Wait(), 0);
  EXPECT_EQ(ReadToEnd(process.Stderr()), "");
}

TEST(StandInLifetime, ClientThatSaysNothingStillEndsIt) {
  StandInProcess process({"--pty"});
  UniqueFd client = OpenRaw(process.FirstLine());
  ASSERT_TRUE(client.Valid());
  EXPECT_FALSE(process.Wait(std::chrono::milliseconds(100)));
  client.Reset();
  EXPECT_EQ(process.Wait(), 0);
}

TEST(StandInLifetime, StopSignalsEndIt) {
  for (const int signal_number : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal_number);
    PtySession session({"--delay-ms", "10000"});
    ASSERT_TRUE(session.Connected());
    WriteAll(session.Client(), "3F800000+3F800000\r");
    session.Process().Signal(signal_number);
    EXPECT_EQ(session.Process().Wait(), 0);
  }
}

}  // namespace
}  // namespace fpw::test_support
