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
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "keys/WaitFor.h"
#include "keys/x11/X11Desktop.h"
#include "keys/x11/X11DisplayName.h"
#include "keys/x11/X11ErrorTrap.h"
#include "keys/x11/X11Windows.h"
#include "testing/HotkeyGrabber.h"
#include "testing/ReusedIdWindow.h"

namespace fpw {
namespace {

using std::chrono_literals::operator""ms;

constexpr char kTitle[] = "fpu - HyperTerminal";
// A process id that no window of this test's own process carries.
constexpr unsigned long kTerminalPid = 4242;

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

  // The body of AWindowReplacedUnderTheSameIdIsNotTheTerminal for one _NET_WM_PID.
  void ReplacedWindowGetsNoKey(std::uint32_t pid);

  // The mark on `window` as its property holds it; "" when there is none.
  std::string MarkOf(Window window) {
    return TextProperty(display_, atoms_, window, atoms_.fpu_workbench_mark);
  }

  bool HasWindowManager() {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display_, DefaultRootWindow(display_),
                       XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                       XA_WINDOW, &type, &format, &count, &after, &data);
    if (data != nullptr) XFree(data);
    return count == 1;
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
      {"the mark gone, as from a window under the same id",
       [this](Window terminal) {
         XDeleteProperty(display_, terminal, atoms_.fpu_workbench_mark);
         XSync(display_, False);
       },
       KeyDelivery::kTerminalClosed},
      {"focus on no window",
       [this](Window) {
         XSetInputFocus(display_, PointerRoot, RevertToPointerRoot, CurrentTime);
         XSync(display_, False);
       },
       KeyDelivery::kFocusLost},
      {"keyboard grabbed by another program",
       [this, other](Window) {
         XGrabKeyboard(grabber_, other, False, GrabModeAsync, GrabModeAsync, CurrentTime);
         XSync(grabber_, False);
       },
       KeyDelivery::kKeyboardGrabbed},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A window manager may give the focus back to a window of its own choice at once.
    if (std::string_view(c.name) == "focus on no window" && HasWindowManager()) continue;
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
  for (const unsigned long pid : {0ul, kTerminalPid}) {
    SCOPED_TRACE(pid == 0 ? "without _NET_WM_PID" : "the same _NET_WM_PID in both");
    ReplacedWindowGetsNoKey(static_cast<std::uint32_t>(pid));
  }
}

void X11DesktopTest::ReplacedWindowGetsNoKey(std::uint32_t pid) {
  testing::ReusedIdWindow terminal(kTitle, pid);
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
  // A new command starts with the window that bears the title now, which bore no mark.
  const std::string first_token = desktop_.MarkToken();
  ASSERT_EQ(desktop_.ActivateWindow(kTitle), Activation::kActive);
  EXPECT_EQ(desktop_.FoundMarkToken(), "");
  EXPECT_NE(desktop_.MarkToken(), first_token);
  EXPECT_EQ(desktop_.SendKeys(u"c"), KeyDelivery::kDelivered);
  EXPECT_EQ(terminal.KeysPressed(), 1);
  desktop_.Unmark();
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

// The mark says which running workbench types into the terminal: a second one leaves the
// window alone while the first runs, and takes the mark over, token and all, once the
// first has gone (killed or not, its connection closes).
TEST_F(X11DesktopTest, TheMarkKeepsASecondWorkbenchOutWhileTheFirstRuns) {
  const Window terminal = MakeWindow(kTitle);
  FocusWindow(own_);
  auto first = std::make_unique<X11Desktop>();
  first->SetOwnWindows({own_});
  ASSERT_EQ(first->ActivateWindow(kTitle), Activation::kActive);
  const std::string token = first->MarkToken();
  EXPECT_EQ(token.size(), 32u);
  EXPECT_TRUE(MarkOf(terminal).starts_with(token + " _FPU_WORKBENCH_")) << MarkOf(terminal);

  X11Desktop second;
  second.SetOwnWindows({own_});
  FocusWindow(own_);
  EXPECT_EQ(second.ActivateWindow(kTitle), Activation::kMarkedByOther);
  EXPECT_TRUE(MarkOf(terminal).starts_with(token + " "));
  EXPECT_EQ(second.SendKeys(u"a"), KeyDelivery::kTerminalClosed);
  ASSERT_EQ(first->ActivateAgain(), Activation::kActive);
  EXPECT_EQ(first->SendKeys(u"a"), KeyDelivery::kDelivered);

  first.reset();
  FocusWindow(own_);
  ASSERT_EQ(second.ActivateWindow(kTitle), Activation::kActive);
  EXPECT_EQ(second.FoundMarkToken(), token);
  EXPECT_EQ(second.MarkToken(), token);
  EXPECT_EQ(second.SendKeys(u"b"), KeyDelivery::kDelivered);
  EXPECT_EQ(Received(terminal), (std::vector<KeySym>{XK_a, XK_b}));

  second.Unmark();
  EXPECT_EQ(MarkOf(terminal), "");
  EXPECT_EQ(second.SendKeys(u"c"), KeyDelivery::kTerminalClosed);
  EXPECT_TRUE(Received(terminal).empty());
}

// A hotkey program's passive grabs on the root window would take the keys wherever the
// focus is: they are found in the state the keys go out in, with the locks on or off, no
// key goes out, and the probe leaves no grab behind.
TEST_F(X11DesktopTest, KeysAHotkeyProgramGrabbedAreNotTyped) {
  const Window terminal = MakeWindow(kTitle);
  const KeyCode a = XKeysymToKeycode(display_, XK_a);
  const KeyCode one = XKeysymToKeycode(display_, XK_1);
  const KeyCode enter = XKeysymToKeycode(display_, XK_Return);
  const auto num_lock = static_cast<std::uint16_t>(XkbKeysymToModifiers(display_, XK_Num_Lock));
  testing::HotkeyGrabber grabber;
  ASSERT_TRUE(grabber.Connected());
  // Shift+A only with Num Lock on; 1 and Enter in the plain state.
  ASSERT_TRUE(grabber.Grab(a, {static_cast<std::uint16_t>(ShiftMask | num_lock)}));
  ASSERT_TRUE(grabber.Grab(one, {0}));
  ASSERT_TRUE(grabber.Grab(enter, {0, LockMask}));
  FocusWindow(own_);
  ASSERT_EQ(desktop_.ActivateWindow(kTitle), Activation::kActive);

  const struct {
    const char16_t* keys;
    const char* hotkey;
  } kCases[] = {
      {u"bcd", ""}, {u"bA", "Shift+Num Lock+A"}, {u"a", ""}, {u"01", "1"},
      {u"{!}", ""}, {u"b{ENTER}", "Enter"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.hotkey);
    EXPECT_EQ(desktop_.FindHotkey(c.keys), c.hotkey);
    const KeyDelivery expected =
        *c.hotkey == '\0' ? KeyDelivery::kDelivered : KeyDelivery::kHotkeyTaken;
    EXPECT_EQ(desktop_.SendKeys(c.keys), expected);
    EXPECT_EQ(Received(terminal).empty(), expected == KeyDelivery::kHotkeyTaken);
  }
  EXPECT_EQ(grabber.KeysTaken(), 0);
  // The probe let go of every grab it made: another client gets them.
  testing::HotkeyGrabber later;
  EXPECT_TRUE(later.Grab(XKeysymToKeycode(display_, XK_b), {0, LockMask, num_lock}));
  EXPECT_TRUE(later.Grab(a, {ShiftMask, 0}));
  desktop_.Unmark();
}

// Where the focus goes mid-line, the answer says what took it.
TEST_F(X11DesktopTest, TheFocusLostMidLineIsToldByItsCause) {
  if (!HasWindowManager()) GTEST_SKIP() << "desktops and minimising take a window manager";
  const Window other = MakeWindow("another program");
  const struct {
    const char* name;
    std::function<void(Window terminal)> change;
    KeyDelivery expected;
  } kCases[] = {
      {"minimised",
       [this](Window terminal) {
         XIconifyWindow(display_, terminal, DefaultScreen(display_));
         XSync(display_, False);
         // A loaded window manager may take its time.
         WaitFor([&] { return IsMinimised(display_, atoms_, terminal); }, 10000ms);
       },
       KeyDelivery::kMinimised},
      {"a modal dialog of its own",
       [this](Window terminal) {
         MakeWindow("Really quit?", true, true, [&](Window window) {
           XSetTransientForHint(display_, window, terminal);
           const unsigned long modal = atoms_.net_wm_state_modal;
           XChangeProperty(display_, window, atoms_.net_wm_state, XA_ATOM, 32, PropModeReplace,
                           reinterpret_cast<const unsigned char*>(&modal), 1);
         });
         FocusWindow(windows_.back());
       },
       KeyDelivery::kModalDialogFocused},
      {"another program", [this, other](Window) { FocusWindow(other); },
       KeyDelivery::kFocusElsewhere},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Window terminal = MakeWindow(kTitle);
    FocusWindow(own_);
    ASSERT_EQ(desktop_.ActivateWindow(kTitle), Activation::kActive);
    c.change(terminal);
    EXPECT_EQ(desktop_.SendKeys(u"a"), c.expected);
    EXPECT_TRUE(Received(terminal).empty());
    X11ErrorTrap trap(display_);
    XDestroyWindow(display_, terminal);
    XSync(display_, False);
  }
}

TEST(CanonicalDisplayName, OneNamePerServer) {
  const struct {
    const char* name;
    const char* canonical;
  } kCases[] = {
      {":60", ":60"}, {":60.0", ":60"},     {"unix:60.1", ":60"},       {"unix/:060", ":60"},
      {":0", ":0"},   {"box:3.0", "box:3"}, {"box/tcp:3", "box/tcp:3"}, {"no-colon", "no-colon"},
  };
  for (const auto& c : kCases) EXPECT_EQ(CanonicalDisplayName(c.name), c.canonical) << c.name;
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
