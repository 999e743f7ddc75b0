#pragma once

#include <memory>
#include <string_view>

namespace fpw::testing {

// What the end-to-end tests do to the X server themselves, the way the user or another
// program would: focus a window, click, lock the lock keys, press Enter, and count the
// bells that anyone rang. On its own connection to $DISPLAY; no Xlib header here, so
// that Qt tests can include it.
class X11TestDesktop {
 public:
  X11TestDesktop();
  ~X11TestDesktop();

  X11TestDesktop(const X11TestDesktop&) = delete;
  X11TestDesktop& operator=(const X11TestDesktop&) = delete;

  bool Connected() const;

  // Whether a window titled exactly `title` is on the screen.
  bool HasWindow(std::string_view title);

  // Asks the window manager to activate the window titled `title` and waits (up to 2 s)
  // until it holds the focus.
  bool Activate(std::string_view title);

  // Moves the pointer to the screen position and clicks the left button.
  void Click(int x, int y);

  // Presses and releases Enter, for whichever window has the focus.
  void PressEnter();

  // Sets Caps Lock and Num Lock on or off.
  void SetLocks(bool caps_lock, bool num_lock);

  // How many times the bell has rung since this object was made.
  int Bells();

 private:
  struct Session;
  std::unique_ptr<Session> session_;
};

}  // namespace fpw::testing
