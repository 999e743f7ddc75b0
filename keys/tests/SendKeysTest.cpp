/*
 * Drives the two single-case typing commands of KeystrokeDriver against a fake platform and a fake
 * view, then reads back the recorded calls to check what was typed, when and in which order. Both
 * commands share one table where the same behaviour is expected of them; the later tests look at
 * each command's own source of the case. The view is given the platform only where the order of
 * Generate or Calculate against the activation is checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "keys/KeystrokeDriver.h"
#include "testing/ExpectedKeys.h"
#include "testing/FakePlatform.h"
#include "testing/FakeWorkbenchView.h"

namespace fpw::testing {
namespace {

using Kind = PlatformCall::Kind;

struct SingleCaseCommand {
  const char* name;
  void (KeystrokeDriver::*click)();
  // Text of the note expected as the platform's first call, before the terminal is activated.
  const char16_t* runs_first;
};

constexpr SingleCaseCommand kSingleCaseCommands[] = {
    {"Send Keys under Generate", &KeystrokeDriver::ClickSendKeysGenerate, u"generate"},
    {"Send Keys for the entered case", &KeystrokeDriver::ClickSendKeysCalculate, u"calculate"},
};

// Both commands: their Generate or Calculate, one activation, 17 keystrokes from 500 ms on,
// 100 ms apart, and Enter at 2200 ms, after which the command is over without a pause.
TEST(SendKeys, TimelineOfOneCase) {
  for (const SingleCaseCommand& command : kSingleCaseCommands) {
    SCOPED_TRACE(command.name);
    FakePlatform platform;
    FakeWorkbenchView view(&platform);
    view.SetText(Box::kParam0, u"3F800000");
    view.SetText(Box::kParam1, u"40000000");
    KeystrokeDriver driver(view, platform);

    (driver.*command.click)();

    // Stops the test here if there are too few calls, because the next lines index the first two.
    ASSERT_GE(platform.Calls().size(), 2u);
    EXPECT_EQ(platform.Calls()[0].kind, Kind::kNote);
    EXPECT_EQ(platform.Calls()[0].text, command.runs_first);
    EXPECT_EQ(platform.Calls()[1].kind, Kind::kActivate);
    EXPECT_EQ(platform.Calls()[1].text, u"fpu - HyperTerminal");
    EXPECT_EQ(platform.Count(Kind::kActivate), 1);
    const std::vector<TimedKeys> keys = platform.Keys();
    ASSERT_EQ(keys.size(), 18u);
    // The first key is due at 500 ms, the 17th at 500 + 16 * 100 = 2100 ms and Enter, at index 17,
    // at 2200 ms.
    for (int i = 0; i < 18; ++i) EXPECT_EQ(keys[i].at_ms, 500 + 100 * i) << "keystroke " << i;
    EXPECT_EQ(keys.back().sequence, u"{ENTER}");
    EXPECT_EQ(platform.Now(), 2200);
    // Unlike Rolling Send, these commands run no event pump between keys.
    EXPECT_EQ(platform.Count(Kind::kPumpEvents), 0);
    EXPECT_EQ(platform.Count(Kind::kBeep), 0);
  }
}

// Neither command touches the Rolling Send flag or its log.
TEST(SendKeys, LeavesStopFlagAndLogAlone) {
  for (const SingleCaseCommand& command : kSingleCaseCommands) {
    // Trying both values catches a command that sets the flag as well as one that clears it; with
    // true, the 18 keys also show that a leftover stop request does not cut the line.
    for (bool stop_requested : {false, true}) {
      SCOPED_TRACE(command.name);
      FakePlatform platform;
      FakeWorkbenchView view;
      view.SetText(Box::kLog0, u"+: 1\r\n");
      view.SetStopRequested(stop_requested);
      KeystrokeDriver driver(view, platform);

      (driver.*command.click)();

      EXPECT_EQ(platform.Keys().size(), 18u);
      EXPECT_EQ(view.StopRequested(), stop_requested);
      EXPECT_EQ(view.Text(Box::kLog0), u"+: 1\r\n");
    }
  }
}

TEST(SendKeysGenerate, PlusOperatorGoesOutAsKeyName) {
  const struct {
    char16_t op;
    const char16_t* keys;
  } kCases[] = {{u'+', u"{+}"}, {u'-', u"-"}, {u'*', u"*"}, {u'/', u"/"}};
  for (const auto& c : kCases) {
    const std::u16string line = u"3F800000" + std::u16string(1, c.op) + u"C0000000";
    SCOPED_TRACE(::testing::PrintToString(line));
    FakePlatform platform;
    FakeWorkbenchView view;
    // The second field stays 0 in every row, so the expected operator key follows the character in
    // the line.
    view.SetCases({{line, 0, u"-2"}});
    KeystrokeDriver driver(view, platform);

    driver.ClickSendKeysGenerate();

    EXPECT_EQ(platform.Sequences(),
              Join({Characters(u"3F800000"), {c.keys}, Characters(u"C0000000"), {u"{ENTER}"}}));
  }
}

// The operands are typed as they stand: eight keystrokes each, padded with empty ones,
// never validated, never escaped.
TEST(SendKeysCalculate, TypesEnteredCaseAsItStands) {
  const struct {
    const char* name;
    std::u16string a;
    // Indexes 0 to 3 are expected to type plus, minus, asterisk and slash.
    int op_index;
    std::u16string b;
    // Always 8 + 1 + 8 + 1 = 18 entries: u"1836" gives four characters and four empty keystrokes
    // before the operator. The surrogate row has four UTF-16 units but three characters, hence
    // five empty ones. Operand characters go out one per call, so u"{+}" there is three separate
    // keys, while the operator plus is sent as one braced sequence.
    KeyList expected;
  } kCases[] = {
      {"a short operand is padded with empty keystrokes", u"1836", 0, u"3F800000",
       Join({Characters(u"1836"), Empty(4), {u"{+}"}, Characters(u"3F800000"), {u"{ENTER}"}})},
      {"characters after the eighth are not typed", u"0123456789", 1, u"ABCDEF0123",
       Join({Characters(u"01234567"), {u"-"}, Characters(u"ABCDEF01"), {u"{ENTER}"}})},
      {"lower case is kept", u"3f80000a", 2, u"bf800000",
       Join({Characters(u"3f80000a"), {u"*"}, Characters(u"bf800000"), {u"{ENTER}"}})},
      {"characters of the key syntax type themselves", u"{+}^%~()", 3, u"+",
       Join({Characters(u"{+}^%~()"), {u"/"}, {u"+"}, Empty(7), {u"{ENTER}"}})},
      {"a surrogate pair is one character", u"1\U0001F6002", 0, u"",
       Join({{u"1", u"\U0001F600", u"2"}, Empty(5), {u"{+}"}, Empty(8), {u"{ENTER}"}})},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    FakePlatform platform;
    FakeWorkbenchView view;
    view.SetText(Box::kParam0, c.a);
    view.SetText(Box::kParam1, c.b);
    view.SelectOperator(c.op_index);
    KeystrokeDriver driver(view, platform);

    driver.ClickSendKeysCalculate();

    // Empty keystrokes keep their pause, so the timeline is the same for every case.
    EXPECT_EQ(platform.Keys(), Paced(c.expected, 500));
  }
}

}  // namespace
}  // namespace fpw::testing
