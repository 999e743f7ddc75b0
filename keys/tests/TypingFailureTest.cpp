#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "keys/KeystrokeDriver.h"
#include "keys/tests/ExpectedKeys.h"
#include "keys/tests/FakePlatform.h"
#include "keys/tests/FakeWorkbenchView.h"

namespace fpw::testing {
namespace {

using ::testing::IsEmpty;
using Kind = PlatformCall::Kind;

// With no terminal window to activate, nothing is typed anywhere and the user hears it;
// the Generate or Calculate run first keeps its effect, and Rolling Send keeps the old log.
TEST(TypingFailure, NoTerminalWindowSendsNothing) {
  const struct {
    const char* name;
    void (KeystrokeDriver::*click)();
    int generates;
    int calculates;
  } kCases[] = {
      {"Send Keys under Generate", &KeystrokeDriver::ClickSendKeysGenerate, 1, 0},
      {"Send Keys for the entered case", &KeystrokeDriver::ClickSendKeysCalculate, 0, 1},
      {"Rolling Send", &KeystrokeDriver::ClickSendKeysRolling, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    FakePlatform platform;
    platform.ScriptActivation([](int) { return false; });
    FakeWorkbenchView view;
    view.SetText(Box::kLog0, u"earlier run\r\n");
    KeystrokeDriver driver(view, platform);

    (driver.*c.click)();

    EXPECT_THAT(platform.Keys(), IsEmpty());
    EXPECT_EQ(platform.Count(Kind::kActivate), 1);
    EXPECT_EQ(platform.Count(Kind::kBeep), 1);
    EXPECT_EQ(platform.Now(), 0);
    EXPECT_EQ(view.GenerateClicks(), c.generates);
    EXPECT_EQ(view.CalculateClicks(), c.calculates);
    EXPECT_EQ(view.Text(Box::kLog0), u"earlier run\r\n");
  }
}

// No operator chosen: the case is calculated, but with no expected result for it nothing
// is typed and the terminal is not even activated.
TEST(TypingFailure, NoOperatorChosenTypesNothing) {
  FakePlatform platform;
  FakeWorkbenchView view;
  view.SetText(Box::kParam0, u"3F800000");
  view.SetText(Box::kParam1, u"40000000");
  view.SelectOperator(-1);
  KeystrokeDriver driver(view, platform);

  driver.ClickSendKeysCalculate();

  EXPECT_EQ(view.CalculateClicks(), 1);
  ASSERT_EQ(platform.Calls().size(), 1u);
  EXPECT_EQ(platform.Calls()[0].kind, Kind::kBeep);
}

// Before each keystroke the driver closes this program's popups and asks where the focus
// is; focus check n comes right before keystroke n (from 0), which goes out at
// 500 + 100 n ms in Send Keys under Generate.
TEST(TypingFailure, FocusGuardBeforeEveryKeystroke) {
  const struct {
    const char* name;
    int check;
    FocusHolder holder;
    bool reactivation_succeeds;
    std::vector<int> activations;
    int keys_sent;
    int beeps;
  } kCases[] = {
      {"this program: the terminal is activated again without a pause",
       3,
       FocusHolder::kThisProgram,
       true,
       {0, 800},
       18,
       0},
      {"this program, and the terminal cannot be activated again",
       3,
       FocusHolder::kThisProgram,
       false,
       {0, 800},
       3,
       1},
      {"another window", 3, FocusHolder::kOtherWindow, true, {0}, 3, 1},
      {"another window before Enter", 17, FocusHolder::kOtherWindow, true, {0}, 17, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    FakePlatform platform;
    platform.ScriptFocus([&c](int n) { return n == c.check ? c.holder : FocusHolder::kTerminal; });
    platform.ScriptActivation([&c](int n) { return n == 0 || c.reactivation_succeeds; });
    FakeWorkbenchView view;
    KeystrokeDriver driver(view, platform);

    driver.ClickSendKeysGenerate();

    EXPECT_EQ(platform.TimesOf(Kind::kActivate), c.activations);
    std::vector<TimedKeys> expected = Paced(LineKeys(CountedCase(1).line), 500);
    expected.resize(c.keys_sent);
    EXPECT_EQ(platform.Keys(), expected);
    EXPECT_EQ(platform.Count(Kind::kBeep), c.beeps);

    // Every keystroke is preceded by closing popups and a focus check, and by nothing else
    // but a reactivation.
    const std::vector<PlatformCall>& calls = platform.Calls();
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].kind != Kind::kSendKeys) continue;
      std::size_t focus = calls[i - 1].kind == Kind::kActivate ? i - 2 : i - 1;
      EXPECT_EQ(calls[focus].kind, Kind::kFocus) << "before keystroke at " << calls[i].at_ms;
      EXPECT_EQ(calls[focus - 1].kind, Kind::kClosePopups);
    }
  }
}

// Ending a Rolling Send in the middle of a line: no Enter, no further cycle, and the log
// lines written so far stay. Cycle 1 uses focus checks and keystrokes 0 to 17, so n = 20 is
// the third character of cycle 2, due at 3400 ms.
TEST(TypingFailure, RollingSendEndsWhereKeysCannotGoOut) {
  const struct {
    const char* name;
    std::function<void(FakePlatform&)> script;
  } kCases[] = {
      {"focus on another window",
       [](FakePlatform& platform) {
         platform.ScriptFocus(
             [](int n) { return n == 20 ? FocusHolder::kOtherWindow : FocusHolder::kTerminal; });
       }},
      {"keys not delivered",
       [](FakePlatform& platform) { platform.ScriptSendKeys([](int n) { return n != 20; }); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    FakePlatform platform;
    c.script(platform);
    FakeWorkbenchView view;
    KeystrokeDriver driver(view, platform);

    driver.ClickSendKeysRolling();

    const std::vector<std::u16string> sequences = platform.Sequences();
    ASSERT_GE(sequences.size(), 20u);
    EXPECT_EQ(std::vector(sequences.begin(), sequences.begin() + 20),
              Join({LineKeys(CountedCase(1).line), Characters(CountedCase(2).line.substr(0, 2))}));
    EXPECT_LE(sequences.size(), 21u);  // the refused keystroke at most
    EXPECT_EQ(view.GenerateClicks(), 2);
    EXPECT_EQ(view.Text(Box::kLog0), u"+: 1\r\n-: 2\r\n");
    EXPECT_EQ(platform.Count(Kind::kBeep), 1);
    EXPECT_EQ(platform.Now(), 3400);
  }
}

}  // namespace
}  // namespace fpw::testing
