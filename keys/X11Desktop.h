#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "keys/KeystrokePlatform.h"

namespace fpw {

// The windows and the keyboard of the X11 desktop, on a connection of its own, opened
// on first use from $DISPLAY. Without an X server every call fails cleanly: no window
// is activated, nothing is typed, and the focus is "another window". This header
// includes no Xlib header, so that Qt code can use it.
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
  // (UTF-8, case-sensitive) and asks for it to become active. Step 3: waits (up to 2 s)
  // until it or a window inside it holds the focus. False when there is no such window
  // or the focus did not arrive.
  bool ActivateWindow(std::string_view title);

  // Types the keys of `sequence` (see ParseKeySequence) into the window holding the
  // focus and returns once the X server has handled them. False when nothing can be
  // typed (no X server, or no XTest); a character the keyboard lacks is skipped.
  bool SendKeys(std::u16string_view sequence);

  // Where the focus is: in the window last activated, in one of this program's
  // windows, or elsewhere (also when the activated window has gone).
  FocusHolder Focus();

 private:
  struct Connection;

  // The open connection, or nullptr when there is no X server.
  Connection* Connect();

  std::unique_ptr<Connection> connection_;
  bool connect_failed_ = false;
  std::vector<unsigned long> own_windows_;
  unsigned long activated_window_ = 0;
};

}  // namespace fpw
