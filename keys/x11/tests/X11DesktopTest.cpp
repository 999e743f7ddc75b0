// The X11 back end against a real X server (run inside an X session of its own, with
// and without a window manager): it finds windows by their exact title, activates them,
// types what was meant whatever the keyboard's state, and tells where the focus is.

// GoogleTest goes ahead of Xlib, whose None macro would break GoogleTest's own None.
// clang-format off
#include <gtest/gtest.h>
// clang-format on

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "keys/WaitFor.h"
#include "keys/x11/X11Desktop.h"
#include "keys/x11/X11ErrorTrap.h"
#include "keys/x11/X11Windows.h"
#include "testing/ReusedIdWindow.h"

namespace fpw {
namespace {

using std::chrono_literals::operator""ms;

constexpr char kTitle[] = "fpu - HyperTerminal";
// Process ids that no window of this test's own process carries.
constexpr unsigned long kTerminalPid = 4242;
constexpr unsigned long kOtherPid = 4343;

class X11DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "run inside an X session";
    atoms_ = X11Atoms::Intern(display_);
    own_ = MakeWindow("workbench");
    desktop_.SetOwnWindows({own_});
  }

  void TearDown() override {
    if (grabber_ != nullptr) XCloseDisplay(grabber_);
    if (display_ == nullptr) return;
    {
      // Some tests destroy their windows themselves.
      X11ErrorTrap trap(display_);
      XkbLockModifiers(display_, XkbUseCoreKbd, 0xFF, 0);
      for (Window window : windows_) XDestroyWindow(display_, window);
    }
    XCloseDisplay(display_);
  }

  // A mapped top-level that takes the focus (unless `input` is false) and reports its key
  // presses. The title goes into _NET_WM_NAME as UTF-8, or only into WM_NAME as Latin-1.
  // `before_map` may set more properties, which a manager reads when the window is mapped.
  Window MakeWindow(const std::string& title, bool net_wm_name = true, bool input = true,
                    const std::function<void(Window)>& before_map = {}) {
    const Window window =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0, 0);
    if (net_wm_name) {
      XChangeProperty(display_, window, atoms_.net_wm_name, atoms_.utf8_string, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(title.data()),
                      static_cast<int>(title.size()));
    } else {
      XStoreName(display_, window, title.c_str());
    }
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = input ? True : False;
    XSetWMHints(display_, window, &hints);
    XSelectInput(display_, window, KeyPressMask);
    if (before_map) before_map(window);
    XMapWindow(display_, window);
    XSync(display_, False);
    windows_.push_back(window);
    EXPECT_TRUE(WaitFor([&] { return IsFocusable(window); }, 2000ms));
    return window;
  }

  void SetPid(Window window, unsigned long pid) {
    XChangeProperty(display_, window, atoms_.net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XSync(display_, False);
  }

  void SetTitle(Window window, const std::string& title) {
    XChangeProperty(display_, window, atoms_.net_wm_name, atoms_.utf8_string, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    XSync(display_, False);
  }

  bool IsFocusable(Window window) {
    const std::vector<Window> clients = ClientWindows(display_, atoms_);
    XWindowAttributes attributes{};
    return std::find(clients.begin(), clients.end(), window) != clients.end() &&
           XGetWindowAttributes(display_, window, &attributes) &&
           attributes.map_state == IsViewable;
  }

  // Gives the focus to `window` the way the user would, through the window manager.
  void FocusWindow(Window window) {
    RequestActivation(display_, atoms_, window);
    ASSERT_TRUE(WaitFor(
        [&] {
          Window focus = None;
          int revert_to = 0;
          XGetInputFocus(display_, &focus, &revert_to);
          return focus == window;
        },
        2000ms));
  }

  // The symbols of the key presses that `window` has received so far.
  std::vector<KeySym> Received(Window window) {
    XSync(display_, False);
    std::vector<KeySym> symbols;
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
      if (event.type != KeyPress || event.xkey.window != window) continue;
      char text[16];
      KeySym symbol = NoSymbol;
      XLookupString(&event.xkey, text, sizeof text, &symbol, nullptr);
      symbols.push_back(symbol);
    }
    return symbols;
  }

  unsigned int LockedMods() {
    XkbStateRec state{};
    XkbGetState(display_, XkbUseCoreKbd, &state);
    return state.locked_mods;
  }

  Display* display_ = nullptr;
  Display* grabber_ = nullptr;
  X11Atoms atoms_{};
  Window own_ = None;
  std::vector<Window> windows_;
  X11Desktop desktop_;
};

TEST_F(X11DesktopTest, ActivatesOnlyTheExactTitle) {
  MakeWindow("FPU - hyperterminal");
  MakeWindow("fpu - HyperTerminal (2)");
  MakeWindow(" fpu - HyperTerminal");
  FocusWindow(own_);
  EXPECT_EQ(desktop_.ActivateWindow(kTitle), Activation::kNoWindow);
  EXPECT_EQ(desktop_.Focus(), FocusHolder::kThisProgram);

  const Window terminal = MakeWindow(kTitle);
  FocusWindow(own_);
  ASSERT_EQ(desktop_.ActivateWindow(kTitle), Activation::kActive);
  EXPECT_EQ(desktop_.Focus(), FocusHolder::kTerminal);
  ASSERT_EQ(desktop_.SendKeys(u"x"), KeyDelivery::kDelivered);
  EXPECT_EQ(Received(terminal), std::vector<KeySym>{XK_x});
}

TEST_F(X11DesktopTest, FindsATitleThatIsOnlyInWmName) {
  const Window terminal = MakeWindow(kTitle, /*net_wm_name=*/false);
  FocusWindow(own_);
  ASSERT_EQ(desktop_.ActivateWindow(kTitle), Activation::kActive);
  EXPECT_EQ(desktop_.Focus(), FocusHolder::kTerminal);
  EXPECT_EQ(WindowTitle(display_, atoms_, terminal), kTitle);
}

TEST_F(X11DesktopTest, FocusTellsTerminalOwnAndOther) {
  const Window terminal = MakeWindow(kTitle);
  const Window other = MakeWindow("another program");
  FocusWindow(own_);
  ASSERT_EQ(desktop_.ActivateWindow(kTitle), Activation::kActive);
  EXPECT_EQ(desktop_.Focus(), FocusHolder::kTerminal);
  FocusWindow(own_);
  EXPECT_EQ(desktop_.Focus(), FocusHolder::kThisProgram);
  FocusWindow(other);
  EXPECT_EQ(desktop_.Focus(), FocusHolder::kOtherWindow);

  // A window marked with this process's id is this program's, listed or not.
  const unsigned long pid = static_cast<unsigned long>(getpid());
  XChangeProperty(display_, other, atoms_.net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XSync(display_, False);
  EXPECT_EQ(desktop_.Focus(), FocusHolder::kThisProgram);

  // Once the terminal has gone, the focus is never in it, and it cannot be activated.
  FocusWindow(terminal);
  XDestroyWindow(display_, terminal);
  XSync(display_, False);
  EXPECT_NE(desktop_.Focus(), FocusHolder::kTerminal);
  FocusWindow(own_);
  EXPECT_EQ(desktop_.ActivateWindow(kTitle), Activation::kNoWindow);
}

TEST_F(X11DesktopTest, AWindowThatHasGoneIsAnEmptyAnswer) {
  const Window gone = MakeWindow("short-lived");
  XDestroyWindow(display_, gone);
  XSync(display_, False);
  X11ErrorTrap trap(display_);
  EXPECT_EQ(WindowTitle(display_, atoms_, gone), "");
  EXPECT_TRUE(AncestorChain(display_, gone).empty());
  EXPECT_EQ(WindowPid(display_, atoms_, gone), 0u);
  EXPECT_TRUE(trap.Failed());
}

// The keys go out only to the window activated, under its exact title, while it holds
// the focus; otherwise nothing is sent anywhere and the answer says why.
TEST_F(X11DesktopTest, KeysGoOnlyToTheActivatedWindowUnderItsTitle) {
  const Window other = MakeWindow("another program");
  // Another program's connection, for its keyboard grab.
  grabber_ = XOpenDisplay(nullptr);
  ASSERT_NE(grabber_, nullptr);
  const struct {
    const char* name;
    std::function<void(Window terminal)> change;
    KeyDelivery expected;
  } kCases[] = {
      {"renamed", [this](Window terminal) { SetTitle(terminal, "bash"); },
       KeyDelivery::kTitleChanged},
      {"title extended", [this](Window terminal) { SetTitle(terminal, std::string(kTitle) + " "); },
       KeyDelivery::kTitleChanged},
      {"destroyed",
       [this](Window terminal) {
         XDestroyWindow(display_, terminal);
         XSync(display_, False);
       },
       KeyDelivery::kTerminalClosed},
      {"focus on this program", [this](Window) { FocusWindow(own_); },
       KeyDelivery::kFocusInThisProgram},
      {"focus on another program", [this, other](Window) { FocusWindow(other); },
       KeyDelivery::kFocusElsewhere},
      {"another process's window under the same id",
       [this](Window terminal) { SetPid(terminal, kOtherPid); }, KeyDelivery::kTerminalClosed},
      {"keyboard grabbed by another program",
       [this, other](Window) {
         XGrabKeyboard(grabber_, other, False, GrabModeAsync, GrabModeAsync, CurrentTime);
         XSync(grabber_, False);
       },
       KeyDelivery::kKeyboardGrabbed},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Window terminal = MakeWindow(kTitle);
    SetPid(terminal, kTerminalPid);
    FocusWindow(own_);
    ASSERT_EQ(desktop_.ActivateWindow(kTitle), Activation::kActive);
    c.change(terminal);

    EXPECT_EQ(desktop_.SendKeys(u"a"), c.expected);

    EXPECT_TRUE(Received(terminal).empty());
    EXPECT_TRUE(Received(other).empty());
    EXPECT_TRUE(Received(own_).empty());
    XUngrabKeyboard(grabber_, CurrentTime);
    XSync(grabber_, False);
    X11ErrorTrap trap(display_);
    XDestroyWindow(display_, terminal);
    XSync(display_, False);
  }
}

// The X server lets a client choose its windows' ids, and a terminal started after one
// was killed often gets the same ones. Here one client hands out the same id twice: the
// window under the terminal's id and title is another one, and gets no key.
TEST_F(X11DesktopTest, AWindowReplacedUnderTheSameIdIsNotTheTerminal) {
  testing::ReusedIdWindow terminal(kTitle);
  ASSERT_TRUE(terminal.Connected());
  ASSERT_TRUE(WaitFor([&] { return IsFocusable(terminal.Id()); }, 2000ms));
  FocusWindow(own_);
  ASSERT_EQ(desktop_.ActivateWindow(kTitle), Activation::kActive);
  ASSERT_EQ(desktop_.SendKeys(u"a"), KeyDelivery::kDelivered);
  EXPECT_EQ(terminal.KeysPressed(), 1);

  terminal.Replace();
  ASSERT_TRUE(WaitFor([&] { return IsFocusable(terminal.Id()); }, 2000ms));
  FocusWindow(terminal.Id());

  EXPECT_EQ(desktop_.SendKeys(u"b"), KeyDelivery::kTerminalClosed);
  FocusWindow(own_);
  EXPECT_EQ(desktop_.ActivateAgain(), Activation::kClosed);
  EXPECT_EQ(terminal.KeysPressed(), 0);
  // A new command starts with the window that bears the title now.
  ASSERT_EQ(desktop_.ActivateWindow(kTitle), Activation::kActive);
  EXPECT_EQ(desktop_.SendKeys(u"c"), KeyDelivery::kDelivered);
  EXPECT_EQ(terminal.KeysPressed(), 1);
}

// A window the manager would not give the focus to is not asked for it, and the answer
// says why; with the obstacle gone, it is activated.
TEST_F(X11DesktopTest, ActivationTellsWhyTheTerminalCannotTakeTheFocus) {
  {
    SCOPED_TRACE("behind a modal dialog");
    const Window terminal = MakeWindow(kTitle);
    const Window dialog = MakeWindow("Really quit?", true, true, [&](Window window) {
      XSetTransientForHint(display_, window, terminal);
      const unsigned long modal = atoms_.net_wm_state_modal;
      XChangeProperty(display_, window, atoms_.net_wm_state, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&modal), 1);
    });
    FocusWindow(own_);
    EXPECT_EQ(desktop_.ActivateWindow(kTitle), Activation::kBehindModalDialog);
    EXPECT_EQ(desktop_.Focus(), FocusHolder::kThisProgram);
    XDestroyWindow(display_, dialog);
    XSync(display_, False);
    EXPECT_EQ(desktop_.ActivateWindow(kTitle), Activation::kActive);
    XDestroyWindow(display_, terminal);
  }
  {
    SCOPED_TRACE("declines the focus");
    const Window terminal = MakeWindow(kTitle, true, /*input=*/false);
    FocusWindow(own_);
    EXPECT_EQ(desktop_.ActivateWindow(kTitle), Activation::kRefusesFocus);
    EXPECT_EQ(desktop_.Focus(), FocusHolder::kThisProgram);
    XDestroyWindow(display_, terminal);
  }
  XSync(display_, False);
}

// A modifier held by the user would turn "a" into "A" or Ctrl+A: the key waits for it to
// be let go, and is not sent at all when it stays held past the wait.
TEST_F(X11DesktopTest, HeldModifierIsWaitedForThenRefused) {
  const Window terminal = MakeWindow(kTitle);
  FocusWindow(own_);
  ASSERT_EQ(desktop_.ActivateWindow(kTitle), Activation::kActive);
  for (KeySym modifier : {XK_Shift_L, XK_Control_L}) {
    SCOPED_TRACE(XKeysymToString(modifier));
    const KeyCode key = XKeysymToKeycode(display_, modifier);
    XTestFakeKeyEvent(display_, key, True, CurrentTime);
    XSync(display_, False);
    EXPECT_EQ(desktop_.SendKeys(u"a"), KeyDelivery::kModifiersHeld);
    EXPECT_EQ(Received(terminal), std::vector<KeySym>{modifier}) << "only the modifier itself";

    // Let go 300 ms into the wait, from a connection of its own.
    std::thread release([key] {
      Display* other = XOpenDisplay(nullptr);
      std::this_thread::sleep_for(300ms);
      XTestFakeKeyEvent(other, key, False, CurrentTime);
      XCloseDisplay(other);
    });
    EXPECT_EQ(desktop_.SendKeys(u"a"), KeyDelivery::kDelivered);
    release.join();
    EXPECT_EQ(Received(terminal), std::vector<KeySym>{XK_a});
  }
}

// The keyboard states in which the same keys must arrive.
enum class KeyboardState { kPlain, kCapsLock, kNumLock, kBothLocks, kDigitsNeedShift };

class X11TypingTest : public X11DesktopTest, public ::testing::WithParamInterface<KeyboardState> {
 protected:
  void TearDown() override {
    // Put back the layout that the digit case changed.
    for (auto& [keycode, symbols] : saved_digit_keys_) {
      XChangeKeyboardMapping(display_, keycode, static_cast<int>(symbols.size()), symbols.data(),
                             1);
    }
    X11DesktopTest::TearDown();
  }

  // Digits on the second level of their keys, as on some layouts where the unshifted
  // level has punctuation.
  void PutDigitsOnShift() {
    const char shifted[] = ")!@#$%^&*(";
    for (int digit = 0; digit <= 9; ++digit) {
      const KeyCode keycode = XKeysymToKeycode(display_, XK_0 + digit);
      int per_keycode = 0;
      KeySym* current = XGetKeyboardMapping(display_, keycode, 1, &per_keycode);
      saved_digit_keys_.emplace_back(keycode, std::vector<KeySym>(current, current + per_keycode));
      XFree(current);
      KeySym symbols[2] = {static_cast<KeySym>(shifted[digit]), XK_0 + static_cast<KeySym>(digit)};
      XChangeKeyboardMapping(display_, keycode, 2, symbols, 1);
    }
    XSync(display_, False);
  }

  void SetLocks(bool caps, bool num) {
    const unsigned int num_lock = XkbKeysymToModifiers(display_, XK_Num_Lock);
    const unsigned int mods = (caps ? LockMask : 0) | (num ? num_lock : 0);
    XkbLockModifiers(display_, XkbUseCoreKbd, 0xFF, mods);
    XSync(display_, False);
    ASSERT_EQ(LockedMods(), mods);
  }

  std::vector<std::pair<KeyCode, std::vector<KeySym>>> saved_digit_keys_;
};

TEST_P(X11TypingTest, WhatArrivesIsWhatWasMeant) {
  switch (GetParam()) {
    case KeyboardState::kPlain:
      break;
    case KeyboardState::kCapsLock:
      SetLocks(true, false);
      break;
    case KeyboardState::kNumLock:
      SetLocks(false, true);
      break;
    case KeyboardState::kBothLocks:
      SetLocks(true, true);
      break;
    case KeyboardState::kDigitsNeedShift:
      PutDigitsOnShift();
      break;
  }
  const unsigned int locks_before = LockedMods();
  const Window terminal = MakeWindow(kTitle);
  FocusWindow(own_);
  ASSERT_EQ(desktop_.ActivateWindow(kTitle), Activation::kActive);

  for (char16_t c : std::u16string(u"0123456789abcdefABCDEF-*/")) {
    ASSERT_EQ(desktop_.SendKeys(std::u16string(1, c)), KeyDelivery::kDelivered);
  }
  ASSERT_EQ(desktop_.SendKeys(u"{+}"), KeyDelivery::kDelivered);
  ASSERT_EQ(desktop_.SendKeys(u"{ENTER}"), KeyDelivery::kDelivered);

  std::vector<KeySym> expected;
  for (char c : std::string("0123456789abcdefABCDEF-*/+")) expected.push_back(KeySym(c));
  expected.push_back(XK_Return);
  EXPECT_EQ(Received(terminal), expected);
  EXPECT_EQ(LockedMods(), locks_before) << "the locks are put back";
}

std::string StateName(const ::testing::TestParamInfo<KeyboardState>& state) {
  constexpr const char* kNames[] = {"Plain", "CapsLock", "NumLock", "BothLocks", "DigitsNeedShift"};
  return kNames[static_cast<int>(state.param)];
}

INSTANTIATE_TEST_SUITE_P(Keyboard, X11TypingTest,
                         ::testing::Values(KeyboardState::kPlain, KeyboardState::kCapsLock,
                                           KeyboardState::kNumLock, KeyboardState::kBothLocks,
                                           KeyboardState::kDigitsNeedShift),
                         StateName);

// A symbol that no key of the layout carries.
bool LayoutHas(Display* display, KeySym symbol) {
  XkbDescPtr keyboard = XkbGetMap(display, XkbKeySymsMask, XkbUseCoreKbd);
  bool found = false;
  for (int keycode = keyboard->min_key_code; keycode <= keyboard->max_key_code; ++keycode) {
    const KeySym* symbols = XkbKeySymsPtr(keyboard, keycode);
    const int count = XkbKeyNumSyms(keyboard, keycode);
    found = found || std::find(symbols, symbols + count, symbol) != symbols + count;
  }
  XkbFreeKeyboard(keyboard, 0, True);
  return found;
}

TEST_F(X11DesktopTest, CharactersTheLayoutLacksGoThroughSpareKeys) {
  constexpr KeySym kEuro = 0x010020AC;
  constexpr KeySym kGrinningFace = 0x0101F600;
  ASSERT_FALSE(LayoutHas(display_, XK_eacute));
  ASSERT_FALSE(LayoutHas(display_, kEuro));
  const Window terminal = MakeWindow(kTitle);
  FocusWindow(own_);
  ASSERT_EQ(desktop_.ActivateWindow(kTitle), Activation::kActive);

  ASSERT_EQ(desktop_.SendKeys(u"\u00E9\u20AC\U0001F600"), KeyDelivery::kDelivered);
  EXPECT_EQ(Received(terminal), (std::vector<KeySym>{XK_eacute, kEuro, kGrinningFace}));
  // Under Caps Lock the lower-case letter stays lower case.
  XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, LockMask);
  ASSERT_EQ(desktop_.SendKeys(u"\u00E9"), KeyDelivery::kDelivered);
  EXPECT_EQ(Received(terminal), std::vector<KeySym>{XK_eacute});

  // The next sequence frees the keys again.
  ASSERT_EQ(desktop_.SendKeys(u""), KeyDelivery::kDelivered);
  XSync(display_, False);
  EXPECT_FALSE(LayoutHas(display_, XK_eacute));
  EXPECT_FALSE(LayoutHas(display_, kEuro));
}

TEST(X11DesktopWithoutServer, EverythingFailsCleanly) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  X11Desktop desktop;
  EXPECT_EQ(desktop.ActivateWindow(kTitle), Activation::kNoWindow);
  EXPECT_EQ(desktop.SendKeys(u"a"), KeyDelivery::kFailed);
  EXPECT_EQ(desktop.Focus(), FocusHolder::kOtherWindow);
  EXPECT_EQ(X11DisplayProblem(), "DISPLAY is not set");
  setenv("DISPLAY", ":9876", 1);
  EXPECT_EQ(X11DisplayProblem(), "cannot open display \":9876\"");
  if (display != nullptr) {
    setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(X11DisplayProblem(), "");
  }
}

}  // namespace
}  // namespace fpw
