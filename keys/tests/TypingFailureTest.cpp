#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "keys/KeystrokeDriver.h"
#include "testing/ExpectedKeys.h"
#include "testing/FakePlatform.h"
#include "testing/FakeWorkbenchView.h"

namespace fpw::testing {
namespace {

using ::testing::ElementsAre;
using Kind = PlatformCall::Kind;

// With no terminal window to activate, nothing is typed anywhere and the user hears it,
// with the real cause; the Generate or Calculate run first keeps its effect, and Rolling
// Send keeps the old log.
TEST(TypingFailure, TerminalNotActivatedSendsNothing) {
  const struct {
    const char* name;
    void (KeystrokeDriver::*click)();
    int generates;
    int calculates;
  } kCommands[] = {
      {"Send Keys under Generate", &KeystrokeDriver::ClickSendKeysGenerate, 1, 0},
      {"Send Keys for the entered case", &KeystrokeDriver::ClickSendKeysCalculate, 0, 1},
      {"Rolling Send", &KeystrokeDriver::ClickSendKeysRolling, 0, 0},
  };
  const struct {
    Activation activation;
    TypingFailure failure;
  } kCauses[] = {
      {Activation::kNoWindow, TypingFailure::kNoTerminalWindow},
      {Activation::kOnOtherDesktop, TypingFailure::kTerminalOnOtherDesktop},
      {Activation::kBehindModalDialog, TypingFailure::kTerminalBehindModalDialog},
      {Activation::kRefusesFocus, TypingFailure::kTerminalRefusesFocus},
      {Activation::kMarkedByOther, TypingFailure::kMarkedByOtherWorkbench},
  };
  for (const auto& command : kCommands) {
    for (const auto& cause : kCauses) {
      SCOPED_TRACE(std::string(command.name) + ": " + DescribeTypingFailure(cause.failure));
      FakePlatform platform;
      platform.ScriptActivation([&cause](int) { return cause.activation; });
      FakeWorkbenchView view;
      view.SetText(Box::kLog0, u"earlier run\r\n");
      KeystrokeDriver driver(view, platform);

      (driver.*command.click)();

      EXPECT_EQ(platform.Count(Kind::kSendKeys), 0);
      EXPECT_EQ(platform.Count(Kind::kActivate), 1);
      EXPECT_EQ(platform.Count(Kind::kBeep), 1);
      EXPECT_THAT(platform.Failures(), ElementsAre(cause.failure));
      EXPECT_THAT(view.FailuresShown(), ElementsAre(cause.failure));
      EXPECT_EQ(platform.Count(Kind::kKeepFocusAway), 0);
      EXPECT_EQ(platform.Now(), 0);
      EXPECT_EQ(view.GenerateClicks(), command.generates);
      EXPECT_EQ(view.CalculateClicks(), command.calculates);
      EXPECT_EQ(view.Text(Box::kLog0), u"earlier run\r\n");
    }
  }
}

// No operator chosen: the case is calculated, but with no expected result for it nothing
// is typed and the terminal is not even activated.
TEST(TypingFailure, NoOperatorChosenTypesNothing) {
  FakePlatform platform;
  FakeWorkbenchView view;
  view.SelectOperator(-1);
  KeystrokeDriver driver(view, platform);

  driver.ClickSendKeysCalculate();

  EXPECT_EQ(view.CalculateClicks(), 1);
  ASSERT_EQ(platform.Calls().size(), 2u);
  EXPECT_EQ(platform.Calls()[0].kind, Kind::kBeep);
  EXPECT_THAT(platform.Failures(), ElementsAre(TypingFailure::kNoOperator));
}

// A key that the desktop refuses ends the run there with the reason: no Enter goes out
// (it could land in the wrong window), no further cycle starts, the log keeps its lines.
// SendKeys call 20 is the third character of cycle 2, due at 3400 ms.
TEST(TypingFailure, RefusedKeyEndsTheRunWithItsReason) {
  const struct {
    KeyDelivery delivery;
    TypingFailure failure;
  } kCases[] = {
      {KeyDelivery::kFocusElsewhere, TypingFailure::kFocusElsewhere},
      {KeyDelivery::kKeyboardGrabbed, TypingFailure::kKeyboardGrabbed},
      {KeyDelivery::kTitleChanged, TypingFailure::kTitleChanged},
      {KeyDelivery::kTerminalClosed, TypingFailure::kTerminalClosed},
      {KeyDelivery::kModifiersHeld, TypingFailure::kModifiersHeld},
      {KeyDelivery::kOnOtherDesktop, TypingFailure::kTerminalLeftDesktop},
      {KeyDelivery::kMinimised, TypingFailure::kTerminalMinimised},
      {KeyDelivery::kModalDialogFocused, TypingFailure::kModalDialogTookFocus},
      {KeyDelivery::kFocusLost, TypingFailure::kTerminalLostFocus},
      {KeyDelivery::kHotkeyTaken, TypingFailure::kHotkeyTakenMidLine},
      {KeyDelivery::kFailed, TypingFailure::kKeysNotDelivered},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(DescribeTypingFailure(c.failure));
    FakePlatform platform;
    platform.ScriptSendKeys([&c](int n) { return n == 20 ? c.delivery : KeyDelivery::kDelivered; });
    FakeWorkbenchView view;
    KeystrokeDriver driver(view, platform);

    driver.ClickSendKeysRolling();

    EXPECT_EQ(platform.Sequences(),
              Join({LineKeys(CountedCase(1).line), Characters(CountedCase(2).line.substr(0, 2))}));
    EXPECT_EQ(platform.Count(Kind::kSendKeys), 21);
    EXPECT_EQ(view.Text(Box::kLog0), u"+: 1\r\n-: 2\r\n");
    EXPECT_EQ(platform.Count(Kind::kBeep), 1);
    EXPECT_THAT(platform.Failures(), ElementsAre(c.failure));
    EXPECT_EQ(platform.Now(), 3400);
    EXPECT_EQ(platform.CallsOf(Kind::kKeepFocusAway).back().hold, false);
    EXPECT_FALSE(driver.Typing());
  }
}

// The log holds a line for each case that began to reach the terminal: a key refused
// at the first character of cycle 2 (SendKeys call 18, in the pause a rename or a grab
// came in) leaves cycle 2 unlogged; refused at its second character, cycle 2 keeps its
// line, marked as cut.
TEST(TypingFailure, LogHoldsOnlyCasesThatBeganToBeTyped) {
  const struct {
    int refused_call;
    const char16_t* log;
    std::vector<std::pair<std::u16string, std::u16string>> reports;
  } kCases[] = {
      {18, u"+: 1\r\n", {{u"clear", u""}, {u"+: 1\r\n", CountedCase(1).line}}},
      {19,
       u"+: 1\r\n-: 2\r\n",
       {{u"clear", u""},
        {u"+: 1\r\n", CountedCase(1).line},
        {u"-: 2\r\n", CountedCase(2).line},
        {u"cut", u""}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.refused_call);
    FakePlatform platform;
    platform.ScriptSendKeys([&c](int n) {
      return n == c.refused_call ? KeyDelivery::kTitleChanged : KeyDelivery::kDelivered;
    });
    FakeWorkbenchView view;
    KeystrokeDriver driver(view, platform);

    driver.ClickSendKeysRolling();

    EXPECT_EQ(view.Text(Box::kLog0), c.log);
    EXPECT_EQ(view.LogReports(), c.reports);
    EXPECT_THAT(platform.Failures(), ElementsAre(TypingFailure::kTitleChanged));
  }
}

// The line a failure cut short gets its Enter first thing in the next command, once the
// terminal is active again, so that the next case is not glued to the fragment.
TEST(TypingFailure, NextCommandEndsTheCutLineFirst) {
  FakePlatform platform;
  platform.ScriptSendKeys(
      [](int n) { return n == 3 ? KeyDelivery::kFocusElsewhere : KeyDelivery::kDelivered; });
  FakeWorkbenchView view;
  KeystrokeDriver driver(view, platform);

  driver.ClickSendKeysGenerate();
  const int second_start = platform.Now();
  driver.ClickSendKeysGenerate();
  driver.ClickSendKeysGenerate();

  const std::vector<TimedKeys> keys = platform.Keys();
  ASSERT_EQ(keys.size(), 3u + 1u + 18u + 18u);
  EXPECT_EQ(keys[3], (TimedKeys{second_start + 500, u"{ENTER}"}));
  EXPECT_EQ(std::vector(keys.begin() + 4, keys.begin() + 22),
            Paced(LineKeys(CountedCase(2).line), second_start + 600));
  // The third command finds every line ended and starts typing at once.
  EXPECT_EQ(keys[22].sequence, u"0");
}

// A line that an earlier run of the program left without its Enter in the same terminal
// gets it first; the note of an open line follows each line's first character and Enter.
TEST(TypingFailure, LineLeftOpenByAnEarlierRunIsEndedFirst) {
  FakePlatform platform;
  platform.SetLineLeftOpen(true);
  FakeWorkbenchView view;
  KeystrokeDriver driver(view, platform);
  platform.ScriptSendKeys(
      [](int n) { return n == 6 ? KeyDelivery::kTitleChanged : KeyDelivery::kDelivered; });

  driver.ClickSendKeysGenerate();

  std::vector<TimedKeys> expected = {{500, u"{ENTER}"}};
  for (const TimedKeys& keys : Paced(Characters(u"00000"), 600)) expected.push_back(keys);
  EXPECT_EQ(platform.Keys(), expected);
  EXPECT_EQ(platform.LineLeftOpen(), OpenLine::kOpen);
  platform.ScriptSendKeys([](int) { return KeyDelivery::kDelivered; });
  driver.ClickSendKeysGenerate();
  EXPECT_EQ(platform.LineLeftOpen(), OpenLine::kNone);
}

// A hotkey on a key of the line: nothing of it is typed, not even the Enter owed to a
// line left open, and the reason names the key. In Rolling Send a later cycle whose line
// needs the key ends the run before its first character.
TEST(TypingFailure, HotkeyOnAKeyOfTheLineTypesNothingOfIt) {
  for (const bool rolling : {false, true}) {
    SCOPED_TRACE(rolling ? "Rolling Send" : "Send Keys");
    FakePlatform platform;
    platform.SetLineLeftOpen(true);
    // Case 1 is 00000001+3F800000, case 2 00000002-3F800000.
    platform.SetHotkey(rolling ? u"2" : u"{+}", "Shift+=");
    FakeWorkbenchView view;
    KeystrokeDriver driver(view, platform);

    if (rolling) {
      view.SetText(Box::kRollNum, u"3");
      driver.ClickSendKeysRolling();
      EXPECT_EQ(platform.Sequences(), Join({{u"{ENTER}"}, LineKeys(CountedCase(1).line)}));
      EXPECT_THAT(platform.Failures(), ElementsAre(TypingFailure::kHotkeyTakenMidLine));
    } else {
      driver.ClickSendKeysGenerate();
      EXPECT_EQ(platform.Count(Kind::kSendKeys), 0);
      EXPECT_EQ(platform.Count(Kind::kActivate), 0);
      EXPECT_THAT(platform.Failures(), ElementsAre(TypingFailure::kHotkeyTaken));
      EXPECT_EQ(platform.CallsOf(Kind::kReport)[0].text, u"Shift+=");
    }
    EXPECT_EQ(platform.Count(Kind::kBeep), 1);
    EXPECT_EQ(DescribeTypingFailure(TypingFailure::kHotkeyTaken, "Shift+="),
              "nothing typed: another program has a hotkey on Shift+=");
  }
}

// The terminal keeps the mark only while a line typed there lacks its Enter.
TEST(TypingFailure, TheMarkStaysOnlyWithAnOpenLine) {
  FakePlatform platform;
  FakeWorkbenchView view;
  KeystrokeDriver driver(view, platform);
  driver.ClickSendKeysGenerate();
  platform.ScriptSendKeys(
      [](int n) { return n == 21 ? KeyDelivery::kFocusElsewhere : KeyDelivery::kDelivered; });
  driver.ClickSendKeysGenerate();
  view.SelectOperator(-1);
  driver.ClickSendKeysCalculate();  // ends before the terminal is asked for
  EXPECT_EQ(platform.EndedTyping(), (std::vector<bool>{false, true}));
}

// A note too old to trust is told of and dropped, and nothing is typed; the next command
// types its line with no Enter before it.
TEST(TypingFailure, AnOpenLineNotedLongAgoIsToldNotEnded) {
  FakePlatform platform;
  platform.SetLineLeftOpen(OpenLine::kTooOld);
  FakeWorkbenchView view;
  KeystrokeDriver driver(view, platform);

  driver.ClickSendKeysGenerate();
  EXPECT_EQ(platform.Count(Kind::kSendKeys), 0);
  EXPECT_THAT(platform.Failures(), ElementsAre(TypingFailure::kOpenLineTooOld));
  EXPECT_EQ(platform.LineLeftOpen(), OpenLine::kNone);

  driver.ClickSendKeysGenerate();
  EXPECT_EQ(platform.Sequences(), LineKeys(CountedCase(2).line));
}

// A note that cannot be written is told once, in the window and to the desktop, without
// a beep, and the typing goes on.
TEST(TypingFailure, AnUnwritableNoteIsToldOnce) {
  FakePlatform platform;
  platform.SetNoteWritable(false);
  FakeWorkbenchView view;
  view.SetText(Box::kRollNum, u"2");
  KeystrokeDriver driver(view, platform);

  driver.ClickSendKeysRolling();
  driver.ClickSendKeysGenerate();

  EXPECT_EQ(platform.Sequences(),
            Join({LineKeys(CountedCase(1).line), LineKeys(CountedCase(2).line),
                  LineKeys(CountedCase(3).line)}));
  EXPECT_THAT(platform.Failures(), ElementsAre(TypingFailure::kNoteNotWritten));
  EXPECT_THAT(view.FailuresShown(), ElementsAre(TypingFailure::kNoteNotWritten));
  EXPECT_EQ(platform.Count(Kind::kBeep), 0);
}

// Focus back in this program (a click before its windows kept the focus away): the
// terminal the command started with is activated again and the refused key goes out
// then. If that window has gone or been renamed meanwhile, or the focus does not come,
// the command ends with that reason; no window that took the title is looked for.
TEST(TypingFailure, FocusInThisProgramActivatesTheSameTerminalAgain) {
  const struct {
    Activation again;
    std::vector<TypingFailure> failures;
  } kCases[] = {
      {Activation::kActive, {}},
      {Activation::kRefusesFocus, {TypingFailure::kReactivationFailed}},
      {Activation::kClosed, {TypingFailure::kTerminalClosed}},
      {Activation::kRenamed, {TypingFailure::kTitleChanged}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.failures.empty() ? "activated again" : DescribeTypingFailure(c.failures[0]));
    FakePlatform platform;
    platform.ScriptSendKeys(
        [](int n) { return n == 3 ? KeyDelivery::kFocusInThisProgram : KeyDelivery::kDelivered; });
    platform.ScriptActivation([&](int n) { return n == 0 ? Activation::kActive : c.again; });
    FakeWorkbenchView view;
    KeystrokeDriver driver(view, platform);

    driver.ClickSendKeysGenerate();

    EXPECT_THAT(platform.TimesOf(Kind::kActivate), ElementsAre(0, 800));
    EXPECT_EQ(platform.CallsOf(Kind::kActivate)[1].text, u"again");
    std::vector<TimedKeys> expected = Paced(LineKeys(CountedCase(1).line), 500);
    if (!c.failures.empty()) expected.resize(3);
    EXPECT_EQ(platform.Keys(), expected);
    EXPECT_EQ(platform.Failures(), c.failures);
  }
}

// Before every key the driver closes this program's popups; the focus is kept away from
// this program from the activation to the end of the command, failures included.
TEST(TypingFailure, PopupsClosedAndFocusKeptAwayWhileTyping) {
  FakePlatform platform;
  FakeWorkbenchView view;
  KeystrokeDriver driver(view, platform);

  driver.ClickSendKeysGenerate();

  const std::vector<PlatformCall>& calls = platform.Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, Kind::kActivate);
  EXPECT_EQ(calls[1].kind, Kind::kKeepFocusAway);
  EXPECT_TRUE(calls[1].hold);
  EXPECT_EQ(calls.back().kind, Kind::kKeepFocusAway);
  EXPECT_FALSE(calls.back().hold);
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].kind == Kind::kSendKeys) {
      EXPECT_EQ(calls[i - 1].kind, Kind::kClosePopups) << "before the key at " << calls[i].at_ms;
    }
  }
}

// While a typing command runs, its event pump may run clicks: a typing button (a double
// click on Rolling Send, say) is ignored with a beep and its reason, so the log is not
// cleared and no second line interleaves; Stop still ends the run.
TEST(TypingFailure, TypingButtonsIgnoredWhileTyping) {
  FakePlatform platform;
  FakeWorkbenchView view;
  view.SetText(Box::kRollNum, u"3");
  KeystrokeDriver driver(view, platform);
  // Cycle 1 types from 500 ms on; cycle 2 starts at 3200 ms.
  platform.ScheduleClick(550, [&] { driver.ClickSendKeysRolling(); });
  platform.ScheduleClick(1050, [&] { driver.ClickSendKeysGenerate(); });
  platform.ScheduleClick(1550, [&] { driver.ClickSendKeysCalculate(); });
  platform.ScheduleClick(3250, [&] { driver.ClickStop(); });

  driver.ClickSendKeysRolling();

  EXPECT_THAT(platform.Failures(),
              ElementsAre(TypingFailure::kAlreadyTyping, TypingFailure::kAlreadyTyping,
                          TypingFailure::kAlreadyTyping));
  EXPECT_EQ(platform.Count(Kind::kActivate), 1);
  EXPECT_EQ(view.GenerateClicks(), 2);
  EXPECT_EQ(view.CalculateClicks(), 0);
  EXPECT_EQ(view.Text(Box::kLog0), u"+: 1\r\n-: 2\r\n");
  EXPECT_EQ(platform.Sequences(),
            Join({LineKeys(CountedCase(1).line), Characters(u"0"), {u"{ENTER}"}}));
  // Over, the driver takes the next click again.
  driver.ClickSendKeysGenerate();
  EXPECT_EQ(platform.Count(Kind::kActivate), 2);
}

// Closing the window mid-run ends the run as Stop does, the cut line with its Enter, and
// reports why it ended.
TEST(TypingFailure, CloseEndsTheRunLikeStop) {
  FakePlatform platform;
  FakeWorkbenchView view;
  KeystrokeDriver driver(view, platform);
  platform.ScheduleClick(850, [&] { driver.EndForClose(); });  // after the 4th character

  driver.ClickSendKeysRolling();

  EXPECT_EQ(platform.Sequences(), Join({Characters(u"0000"), {u"{ENTER}"}}));
  EXPECT_EQ(view.GenerateClicks(), 1);
  EXPECT_THAT(platform.Failures(), ElementsAre(TypingFailure::kWorkbenchClosed));
  EXPECT_FALSE(driver.Typing());

  // Outside a run a close has nothing to end.
  driver.EndForClose();
  EXPECT_EQ(platform.Count(Kind::kReport), 1);
}

}  // namespace
}  // namespace fpw::testing
