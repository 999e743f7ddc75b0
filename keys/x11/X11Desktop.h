#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keys/KeystrokePlatform.h"

namespace fpw {

// Where the keyboard focus is, as seen just before a keystroke.
enum class FocusHolder {
  kTerminal,     // the window that was activated for typing
  kThisProgram,  // one of this program's own windows
  kOtherWindow,  // anything else, or nothing
};

// The windows and the keyboard of the X11 desktop, on a connection of its own, opened
// on first use from $DISPLAY. Without an X server every call fails cleanly: no window
// is activated, nothing is typed, and the focus is "another window". This header
// includes no Xlib header, so that Qt code can use it.
//
// While the connection is open, it owns a selection that tells other workbenches this one
// runs (see X11Liveness).
class X11Desktop {
 public:
  X11Desktop();
  ~X11Desktop();

  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

  // The X window ids of this program's top-level windows. A window whose _NET_WM_PID is
  // this process counts as this program's too.
  void SetOwnWindows(std::vector<unsigned long> window_ids);

  // Step 1: waits (up to 2 s, then goes on regardless) until one of this program's
  // windows holds the focus. Step 2: finds the window whose title is exactly `title`
  // (UTF-8, case-sensitive) and marks it (see X11TerminalMark.h): from here on its destruction
  // is reported to this connection. A window whose mark names another workbench that is
  // still running is left as it is (kMarkedByOther); the mark of one that has gone is
  // taken over with its token, which FoundMarkToken then gives. Step 3: unless it is on
  // another desktop, behind a modal dialog of its own or declines the focus, asks for it
  // to become active and waits (up to 2 s) until it or a window inside it holds the focus.
  Activation ActivateWindow(std::string_view title);

  // Steps 1 and 3 again for the window marked in step 2, if it is still that window (not
  // destroyed, and bearing this program's mark: a window that has taken its id since
  // bears none) under the same title.
  Activation ActivateAgain();

  // Types the keys of `sequence` (see ParseKeySequence) into the window last activated
  // and returns once the X server has handled them. First waits (up to 1 s) until no
  // modifier key is held; then, with the server grabbed so that no other client can move
  // the focus or rename a window in between, checks that the window activated is still
  // there (as ActivateAgain does), bears the title it was activated by, holds the focus,
  // that no client holds the keyboard grabbed or a passive grab on one of the keys (see
  // FindGrabbedKey), and types. Where the focus has gone, the answer says what took it: a
  // desktop switch, a minimise, a modal dialog of the window's own, another program's
  // window, or none of these. A character the keyboard lacks is skipped; kFailed when
  // nothing can be typed (no X server, no XTest).
  KeyDelivery SendKeys(std::u16string_view sequence);

  // The first key of `sequence` that another client has a passive grab on, in the
  // modifier state SendKeys would type it in, named for a person ("Shift+A"); empty when
  // there is none, or no X server.
  std::string FindHotkey(std::u16string_view sequence);

  // Takes this program's mark off the window activated last, if it still bears it.
  void Unmark();

  // The window activated last, for a file name or a note: the display, named as
  // CanonicalDisplayName does, and the window's id, ":60 4194317". Empty before any
  // window was activated.
  std::string TerminalName();
  // The token of the mark the window activated last bears, and of the mark that it bore
  // when activated, before this program marked it (empty when it bore none).
  const std::string& MarkToken() const { return mark_token_; }
  const std::string& FoundMarkToken() const { return found_token_; }

  // Where the focus is: in the window last activated, in one of this program's
  // windows, or elsewhere (also when the activated window has gone).
  FocusHolder Focus();

 private:
  struct Connection;

  // The open connection, or nullptr when there is no X server.
  Connection* Connect();
  // Step 2 of ActivateWindow: kActive once the window is marked.
  Activation Identify(Connection& connection, std::string_view title);
  // Why the keys may not go out though the window is there under its title: where the
  // focus went instead (none of this program's windows holds it).
  KeyDelivery WhyNotFocused(Connection& connection);
  // The terminal minimised or on a desktop not shown: why keys cannot reach it, whoever
  // holds the focus.
  std::optional<KeyDelivery> TerminalAway(Connection& connection);
  // Step 3 of ActivateWindow.
  Activation Activate(Connection& connection);
  // Reads the events that have come in: the structure events of the windows activated,
  // among them the notice that the one activated last was destroyed.
  void ReadStructureEvents(Connection& connection);
  // Whether the window activated has gone: destroyed, or without this program's mark.
  bool TerminalGone(Connection& connection);
  // Whether the keys may go out now, and if not, why; called with the server grabbed.
  KeyDelivery CheckTarget(Connection& connection);

  std::unique_ptr<Connection> connection_;
  bool connect_failed_ = false;
  std::vector<unsigned long> own_windows_;
  // What identifies the window activated: its id, its title, the mark this program put
  // on it, and whether its destruction has been reported; the token of the mark it bore.
  unsigned long activated_window_ = 0;
  std::string activated_title_;
  std::string mark_token_;
  std::string found_token_;
  bool activated_destroyed_ = false;
};

// Empty when an X server answers at $DISPLAY; otherwise why not, for a message:
//   DISPLAY unset          -> "DISPLAY is not set"
//   DISPLAY=:9, no server  -> "cannot open display \":9\""
std::string X11DisplayProblem();

}  // namespace fpw
