#include "keys/x11/X11Desktop.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "keys/KeySequence.h"
#include "keys/WaitFor.h"
#include "keys/x11/X11DisplayName.h"
#include "keys/x11/X11ErrorTrap.h"
#include "keys/x11/X11HotkeyProbe.h"
#include "keys/x11/X11Keyboard.h"
#include "keys/x11/X11TerminalMark.h"
#include "keys/x11/X11Windows.h"

namespace fpw {
namespace {

// How long the desktop waits for the focus to arrive and for held modifiers to go.
constexpr std::chrono::milliseconds kOwnFocusTimeout{2000};
constexpr std::chrono::milliseconds kActivationTimeout{2000};
constexpr std::chrono::milliseconds kModifierReleaseTimeout{1000};

bool Contains(const std::vector<Window>& windows, unsigned long window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// Whether a modifier key (Shift, Ctrl, Alt, AltGr, a held Caps Lock key...) is down now:
// it would change what a synthesized key types, or turn it into a command.
bool ModifierHeld(Display* display) {
  XkbStateRec state{};
  return XkbGetState(display, XkbUseCoreKbd, &state) == Success && state.base_mods != 0;
}

// Whether a client holds the keyboard grabbed, so that keys would go to it whatever
// window has the focus; asked by trying to grab it, called with the server grabbed.
bool KeyboardGrabbedByOther(Display* display) {
  const int result = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync,
                                   GrabModeAsync, CurrentTime);
  if (result != GrabSuccess) return true;
  XUngrabKeyboard(display, CurrentTime);
  return false;
}

bool WindowExists(Display* display, Window window) {
  X11ErrorTrap trap(display);
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) != 0 && !trap.Failed();
}

// Holds the server grabbed while it lives: requests of other clients wait, so nothing
// changes between a check and the keys that follow it.
class ServerGrab {
 public:
  explicit ServerGrab(Display* display) : display_(display) { XGrabServer(display_); }
  ~ServerGrab() {
    XUngrabServer(display_);
    XSync(display_, False);
  }
  ServerGrab(const ServerGrab&) = delete;
  ServerGrab& operator=(const ServerGrab&) = delete;

 private:
  Display* display_;
};

}  // namespace

struct X11Desktop::Connection {
  explicit Connection(Display* opened)
      : display(opened, &XCloseDisplay),
        atoms(X11Atoms::Intern(opened)),
        liveness(opened),
        keyboard(opened) {}

  Display* get() const { return display.get(); }
  // The mark this program puts on a window, with `token`.
  TerminalMark Mark(const std::string& token) const { return {token, liveness.Name()}; }

  // Declared first, closed last: the keyboard puts back what it changed before.
  std::unique_ptr<Display, decltype(&XCloseDisplay)> display;
  X11Atoms atoms;
  X11Liveness liveness;
  X11Keyboard keyboard;
};

X11Desktop::X11Desktop() = default;
X11Desktop::~X11Desktop() = default;

void X11Desktop::SetOwnWindows(std::vector<unsigned long> window_ids) {
  own_windows_ = std::move(window_ids);
}

Activation X11Desktop::ActivateWindow(std::string_view title) {
  Connection* connection = Connect();
  if (connection == nullptr) return Activation::kNoWindow;
  X11ErrorTrap trap(connection->get());

  // Step 1: a request made while another program has the focus may be refused or
  // undone by the manager, so this program's own window should hold it first.
  WaitFor([this] { return Focus() == FocusHolder::kThisProgram; }, kOwnFocusTimeout);

  if (const Activation identified = Identify(*connection, title);
      identified != Activation::kActive) {
    return identified;
  }
  return Activate(*connection);
}

Activation X11Desktop::ActivateAgain() {
  Connection* connection = Connect();
  if (connection == nullptr || activated_window_ == None) return Activation::kClosed;
  Display* display = connection->get();
  X11ErrorTrap trap(display);
  WaitFor([this] { return Focus() == FocusHolder::kThisProgram; }, kOwnFocusTimeout);
  if (TerminalGone(*connection)) return Activation::kClosed;
  if (WindowTitle(display, connection->atoms, activated_window_) != activated_title_) {
    return Activation::kRenamed;
  }
  return Activate(*connection);
}

Activation X11Desktop::Identify(Connection& connection, std::string_view title) {
  Display* display = connection.get();
  const X11Atoms& atoms = connection.atoms;
  // Whatever was reported about windows activated before concerns them alone.
  ReadStructureEvents(connection);
  activated_title_ = title;
  activated_destroyed_ = false;
  mark_token_.clear();
  found_token_.clear();
  activated_window_ = FindWindowByTitle(display, atoms, title);
  if (activated_window_ == None) return Activation::kNoWindow;
  // The server reports the window's destruction to every client that selected its
  // structure events, before any other window can take its id.
  X11ErrorTrap trap(display);
  XSelectInput(display, activated_window_, StructureNotifyMask);
  // The mark is read and written while no other workbench can mark the window.
  const ServerGrab grab(display);
  // It may have gone, or been renamed, since it was found.
  if (trap.Failed() || WindowTitle(display, atoms, activated_window_) != activated_title_) {
    activated_window_ = None;
    return Activation::kNoWindow;
  }
  const std::optional<TerminalMark> found = ReadTerminalMark(display, atoms, activated_window_);
  if (found && found->owner != connection.liveness.Name() &&
      X11Liveness::Alive(display, found->owner)) {
    activated_window_ = None;
    return Activation::kMarkedByOther;
  }
  found_token_ = found ? found->token : std::string();
  mark_token_ = found ? found->token : RandomToken();
  WriteTerminalMark(display, atoms, activated_window_, connection.Mark(mark_token_));
  return trap.Failed() ? Activation::kNoWindow : Activation::kActive;
}

Activation X11Desktop::Activate(Connection& connection) {
  Display* display = connection.get();
  const X11Atoms& atoms = connection.atoms;
  // A request for a window on another desktop would take the user's screen there, away
  // from the workbench; the manager would hand the focus of a window under a modal
  // dialog to the dialog; a window that declines the focus never takes it.
  if (OnOtherDesktop(display, atoms, activated_window_)) return Activation::kOnOtherDesktop;
  if (ModalDialogOf(display, atoms, activated_window_) != None) {
    return Activation::kBehindModalDialog;
  }
  if (RefusesFocus(display, atoms, activated_window_)) return Activation::kRefusesFocus;
  RequestActivation(display, atoms, activated_window_);

  // Activation is asynchronous; the keys must not go out before it is done.
  if (WaitFor([this] { return Focus() == FocusHolder::kTerminal; }, kActivationTimeout)) {
    return Activation::kActive;
  }
  // A dialog may have come up meanwhile.
  return ModalDialogOf(display, atoms, activated_window_) != None ? Activation::kBehindModalDialog
                                                                  : Activation::kRefusesFocus;
}

void X11Desktop::ReadStructureEvents(Connection& connection) {
  Display* display = connection.get();
  XSync(display, False);
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == DestroyNotify && event.xdestroywindow.window == activated_window_) {
      activated_destroyed_ = true;
    }
  }
}

bool X11Desktop::TerminalGone(Connection& connection) {
  Display* display = connection.get();
  X11ErrorTrap trap(display);
  ReadStructureEvents(connection);
  return activated_destroyed_ || !WindowExists(display, activated_window_) ||
         ReadTerminalMark(display, connection.atoms, activated_window_) !=
             connection.Mark(mark_token_);
}

KeyDelivery X11Desktop::SendKeys(std::u16string_view sequence) {
  Connection* connection = Connect();
  if (connection == nullptr || !connection->keyboard.Available()) return KeyDelivery::kFailed;
  Display* display = connection->get();
  const std::vector<Keystroke> keys = ParseKeySequence(sequence);
  const auto deadline = std::chrono::steady_clock::now() + kModifierReleaseTimeout;
  for (;;) {
    // Step 1: wait for held modifiers to be let go, without holding up the server.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (!WaitFor([display] { return !ModifierHeld(display); },
                 std::max(left, std::chrono::milliseconds{0}))) {
      return KeyDelivery::kModifiersHeld;
    }
    // Step 2: check and type as one step. A modifier pressed since step 1 sends the
    // loop round again.
    const ServerGrab grab(display);
    if (ModifierHeld(display)) continue;
    const KeyDelivery target = CheckTarget(*connection);
    if (target != KeyDelivery::kDelivered) return target;
    if (FindGrabbedKey(display, connection->keyboard.Presses(keys))) {
      return KeyDelivery::kHotkeyTaken;
    }
    X11ErrorTrap trap(display);
    return connection->keyboard.Type(keys) ? KeyDelivery::kDelivered : KeyDelivery::kFailed;
  }
}

KeyDelivery X11Desktop::CheckTarget(Connection& connection) {
  Display* display = connection.get();
  if (activated_window_ == None || TerminalGone(connection)) return KeyDelivery::kTerminalClosed;
  {
    // The server is grabbed, so the window that exists now still exists while its title
    // is read; the trap only keeps an unforeseen error from ending the program.
    X11ErrorTrap trap(display);
    if (WindowTitle(display, connection.atoms, activated_window_) != activated_title_) {
      return KeyDelivery::kTitleChanged;
    }
  }
  switch (Focus()) {
    case FocusHolder::kTerminal:
      return KeyboardGrabbedByOther(display) ? KeyDelivery::kKeyboardGrabbed
                                             : KeyDelivery::kDelivered;
    case FocusHolder::kThisProgram:
      // A window manager may hand the focus back to this program when the terminal is
      // minimised or its desktop left: that is the cause to tell.
      if (const std::optional<KeyDelivery> away = TerminalAway(connection)) return *away;
      return KeyDelivery::kFocusInThisProgram;
    case FocusHolder::kOtherWindow:
      break;
  }
  return WhyNotFocused(connection);
}

std::optional<KeyDelivery> X11Desktop::TerminalAway(Connection& connection) {
  Display* display = connection.get();
  X11ErrorTrap trap(display);
  if (OnOtherDesktop(display, connection.atoms, activated_window_)) {
    return KeyDelivery::kOnOtherDesktop;
  }
  if (IsMinimised(display, connection.atoms, activated_window_)) return KeyDelivery::kMinimised;
  return std::nullopt;
}

KeyDelivery X11Desktop::WhyNotFocused(Connection& connection) {
  Display* display = connection.get();
  const X11Atoms& atoms = connection.atoms;
  X11ErrorTrap trap(display);
  // A desktop switch or a minimise leaves the focus with the manager, or with a window
  // of the desktop shown; a dialog of the terminal's own takes it from the terminal.
  if (const std::optional<KeyDelivery> away = TerminalAway(connection)) return *away;
  const std::vector<Window> chain = FocusChain(display);
  if (const Window dialog = ModalDialogOf(display, atoms, activated_window_);
      dialog != None && Contains(chain, dialog)) {
    return KeyDelivery::kModalDialogFocused;
  }
  return HasClientWindow(display, atoms, chain) ? KeyDelivery::kFocusElsewhere
                                                : KeyDelivery::kFocusLost;
}

std::string X11Desktop::FindHotkey(std::u16string_view sequence) {
  Connection* connection = Connect();
  if (connection == nullptr || !connection->keyboard.Available()) return {};
  Display* display = connection->get();
  const std::optional<KeyCombination> grabbed =
      FindGrabbedKey(display, connection->keyboard.Presses(ParseKeySequence(sequence)));
  return grabbed ? DescribeKeyCombination(display, *grabbed) : std::string();
}

void X11Desktop::Unmark() {
  Connection* connection = Connect();
  if (connection == nullptr || activated_window_ == None) return;
  Display* display = connection->get();
  const ServerGrab grab(display);
  if (!TerminalGone(*connection)) {
    X11ErrorTrap trap(display);
    EraseTerminalMark(display, connection->atoms, activated_window_);
  }
}

std::string X11Desktop::TerminalName() {
  Connection* connection = Connect();
  if (connection == nullptr || activated_window_ == None) return {};
  return CanonicalDisplayName(DisplayString(connection->get())) + " " +
         std::to_string(activated_window_);
}

FocusHolder X11Desktop::Focus() {
  Connection* connection = Connect();
  if (connection == nullptr) return FocusHolder::kOtherWindow;
  Display* display = connection->get();
  X11ErrorTrap trap(display);
  const std::vector<Window> chain = FocusChain(display);
  if (activated_window_ != None && Contains(chain, activated_window_)) {
    return FocusHolder::kTerminal;
  }
  const auto is_own = [&](Window window) {
    return Contains(own_windows_, window) ||
           WindowPid(display, connection->atoms, window) == static_cast<unsigned long>(getpid());
  };
  if (std::any_of(chain.begin(), chain.end(), is_own)) return FocusHolder::kThisProgram;
  return FocusHolder::kOtherWindow;
}

X11Desktop::Connection* X11Desktop::Connect() {
  if (connection_ == nullptr && !connect_failed_) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
      connect_failed_ = true;
    } else {
      connection_ = std::make_unique<Connection>(display);
    }
  }
  return connection_.get();
}

std::string X11DisplayProblem() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return "DISPLAY is not set";
  Display* display = XOpenDisplay(name);
  if (display == nullptr) return std::string("cannot open display \"") + name + "\"";
  XCloseDisplay(display);
  return {};
}

}  // namespace fpw
