#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "keys/KeystrokeDriver.h"
#include "testing/ExpectedKeys.h"
#include "testing/FakePlatform.h"
#include "testing/FakeWorkbenchView.h"

namespace fpw::testing {
namespace {

using ::testing::ElementsAre;
using Kind = PlatformCall::Kind;

constexpr int kCycleMs = 2700;  // 17 keystrokes of 100 ms, then 1000 ms after Enter

// The keys of cycle k (from 1) of an undisturbed run, each at its time.
std::vector<TimedKeys> CycleKeys(int k) {
  return Paced(LineKeys(CountedCase(k).line), 500 + (k - 1) * kCycleMs);
}

// One activation and a 500 ms start pause, then each cycle 2.7 s long: Generate, log line,
// 17 keystrokes each followed by 100 ms and the event pump, Enter and 1000 ms.
TEST(RollingSend, TimelineForCount) {
  const struct {
    const char16_t* count;
    int cycles;
    const char16_t* log;
  } kCases[] = {
      {u"0", 0, u""},
      {u"-3", 0, u""},
      {u"-32768", 0, u""},
      {u"1", 1, u"+: 1\r\n"},
      {u"5", 5, u"+: 1\r\n-: 2\r\n*: 3\r\n/: 4\r\n+: 5\r\n"},
      {u" 7 ", 7, u"+: 1\r\n-: 2\r\n*: 3\r\n/: 4\r\n+: 5\r\n-: 6\r\n*: 7\r\n"},
      {u"\t+2", 2, u"+: 1\r\n-: 2\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(c.count)));
    FakePlatform platform;
    FakeWorkbenchView view(&platform);
    view.SetText(Box::kRollNum, c.count);
    view.SetText(Box::kLog0, u"earlier run\r\n");
    KeystrokeDriver driver(view, platform);

    driver.ClickSendKeysRolling();

    EXPECT_THAT(platform.TimesOf(Kind::kActivate), ElementsAre(0));
    std::vector<TimedKeys> expected_keys;
    std::vector<int> expected_generates;
    std::vector<int> expected_pumps;
    for (int k = 1; k <= c.cycles; ++k) {
      const std::vector<TimedKeys> cycle = CycleKeys(k);
      expected_keys.insert(expected_keys.end(), cycle.begin(), cycle.end());
      expected_generates.push_back(cycle.front().at_ms);
      for (int j = 0; j < 17; ++j) expected_pumps.push_back(cycle[j].at_ms + 100);
    }
    EXPECT_EQ(platform.Keys(), expected_keys);
    EXPECT_EQ(platform.TimesOf(Kind::kNote), expected_generates);
    EXPECT_EQ(platform.TimesOf(Kind::kPumpEvents), expected_pumps);
    EXPECT_EQ(platform.Now(), 500 + c.cycles * kCycleMs);
    EXPECT_EQ(view.Text(Box::kLog0), c.log);
    EXPECT_EQ(platform.Count(Kind::kBeep), 0);
  }
}

// A count that is no whole 16-bit number: no activation, no keystroke, no cycle, the log
// and the flag as they were, and a beep.
TEST(RollingSend, InvalidCountDoesNothing) {
  for (const char16_t* count :
       {u"", u"   ", u"abc", u"1.5", u"40000", u"32768", u"-32769", u"5x", u"--1", u"+"}) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(count)));
    FakePlatform platform;
    FakeWorkbenchView view;
    view.SetText(Box::kRollNum, count);
    view.SetText(Box::kLog0, u"earlier run\r\n");
    view.SetStopRequested(true);
    KeystrokeDriver driver(view, platform);

    driver.ClickSendKeysRolling();

    ASSERT_EQ(platform.Calls().size(), 2u);
    EXPECT_EQ(platform.Calls()[0].kind, Kind::kBeep);
    EXPECT_THAT(platform.Failures(), ElementsAre(TypingFailure::kBadCycleCount));
    EXPECT_EQ(view.GenerateClicks(), 0);
    EXPECT_EQ(view.Text(Box::kLog0), u"earlier run\r\n");
    EXPECT_TRUE(view.StopRequested());
  }
}

// Stop is seen in the event pump after a keystroke's pause: the cycle under way gets the
// characters typed so far and Enter, keeps its log line, and no further cycle starts.
TEST(RollingSend, StopEndsTheCycleUnderWay) {
  const struct {
    const char* name;
    int click_at_ms;
    int cycles;         // cycles started and logged
    int typed_in_last;  // characters of the last cycle before its Enter
  } kCases[] = {
      // Cycle 3 starts at 5900 ms; its 5th character goes out at 6300 ms.
      {"during the pause after the 5th character of cycle 3", 6350, 3, 5},
      // Queued until the pump after cycle 3's first character.
      {"during the 1000 ms pause after cycle 2", 5000, 3, 1},
      {"during the pause after the 17th character of cycle 3", 7550, 3, 17},
      {"during the start pause", 200, 1, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    FakePlatform platform;
    FakeWorkbenchView view;
    KeystrokeDriver driver(view, platform);
    platform.ScheduleClick(c.click_at_ms, [&driver] { driver.ClickStop(); });

    driver.ClickSendKeysRolling();

    EXPECT_EQ(view.GenerateClicks(), c.cycles);
    std::u16string log;
    for (int k = 1; k <= c.cycles; ++k) {
      log += std::u16string(1, CountedCase(k).line[8]) + u": " + CountedCase(k).result + u"\r\n";
    }
    EXPECT_EQ(view.Text(Box::kLog0), log);

    std::vector<TimedKeys> expected;
    for (int k = 1; k < c.cycles; ++k) {
      const std::vector<TimedKeys> cycle = CycleKeys(k);
      expected.insert(expected.end(), cycle.begin(), cycle.end());
    }
    std::vector<TimedKeys> last = CycleKeys(c.cycles);
    last.resize(c.typed_in_last);
    const int enter_ms = last.back().at_ms + 100;
    last.push_back({enter_ms, u"{ENTER}"});
    expected.insert(expected.end(), last.begin(), last.end());
    EXPECT_EQ(platform.Keys(), expected);
    EXPECT_EQ(platform.Now(), enter_ms + 1000);
    // A line cut short is reported as such, after its log line; a whole one is not.
    const bool cut = c.typed_in_last < 17;
    EXPECT_EQ(view.LogReports().back().first == u"cut", cut);
  }
}

TEST(RollingSend, StopBeforeStartDoesNotPreventRun) {
  FakePlatform platform;
  FakeWorkbenchView view;
  view.SetText(Box::kRollNum, u"1");
  KeystrokeDriver driver(view, platform);

  driver.ClickStop();
  driver.ClickSendKeysRolling();

  EXPECT_EQ(platform.Keys(), CycleKeys(1));
  EXPECT_FALSE(view.StopRequested());
}

// A Generate clicked mid-cycle shows a new case, but the cycle goes on typing the case
// whose result it logged, so that log and terminal stay line for line the same.
TEST(RollingSend, GenerateDuringCycleKeepsTheLoggedCase) {
  FakePlatform platform;
  FakeWorkbenchView view;
  view.SetCases({{u"11111111+22222222", 0, u"first"}, {u"AAAAAAAA-BBBBBBBB", 1, u"second"}});
  view.SetText(Box::kRollNum, u"1");
  KeystrokeDriver driver(view, platform);
  platform.ScheduleClick(950, [&view] { view.ClickGenerate(); });  // after the 5th character

  driver.ClickSendKeysRolling();

  EXPECT_EQ(platform.Sequences(), LineKeys(u"11111111+22222222"));
  EXPECT_EQ(view.Text(Box::kLog0), u"+: first\r\n");
  EXPECT_EQ(view.Text(Box::kString), u"AAAAAAAA-BBBBBBBB");
}

// The window is told of each log line with the case its cycle generated, whatever a
// Generate clicked mid-cycle leaves in txtString; a run that cannot start clears nothing.
TEST(RollingSend, ReportsTheCaseOfEachLoggedLine) {
  FakePlatform platform;
  FakeWorkbenchView view;
  view.SetCases({{u"11111111+22222222", 0, u"first"},
                 {u"AAAAAAAA-BBBBBBBB", 1, u"second"},
                 {u"33333333*44444444", 2, u"third"}});
  view.SetText(Box::kRollNum, u"2");
  KeystrokeDriver driver(view, platform);
  platform.ScheduleClick(950, [&view] { view.ClickGenerate(); });  // after the 5th character

  driver.ClickSendKeysRolling();

  using Report = std::pair<std::u16string, std::u16string>;
  EXPECT_THAT(view.LogReports(),
              ElementsAre(Report{u"clear", u""}, Report{u"+: first\r\n", u"11111111+22222222"},
                          Report{u"*: third\r\n", u"33333333*44444444"}));

  FakePlatform no_terminal;
  no_terminal.ScriptActivation([](int) { return Activation::kNoWindow; });
  FakeWorkbenchView untouched;
  KeystrokeDriver failing(untouched, no_terminal);
  failing.ClickSendKeysRolling();
  EXPECT_TRUE(untouched.LogReports().empty());
}

TEST(RollingSend, CountIsReadOnce) {
  FakePlatform platform;
  FakeWorkbenchView view;
  view.SetText(Box::kRollNum, u"3");
  KeystrokeDriver driver(view, platform);
  platform.ScheduleClick(1000, [&view] { view.SetText(Box::kRollNum, u"1"); });

  driver.ClickSendKeysRolling();

  EXPECT_EQ(view.GenerateClicks(), 3);
  EXPECT_EQ(platform.Now(), 500 + 3 * kCycleMs);
}

}  // namespace
}  // namespace fpw::testing
