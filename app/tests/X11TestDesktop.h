#pragma once

#include <memory>
#include <string_view>
#include <utility>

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

  // Moves the pointer to the screen position and clicks the left button (twice in a
  // row for a double click).
  void Click(int x, int y);
  void DoubleClick(int x, int y);

  // The screen position of the top left corner of the window titled `title`, or
  // (-1, -1) when there is none.
  std::pair<int, int> Origin(std::string_view title);

  // What a taskbar does to close the window titled `title` (a _NET_CLOSE_WINDOW request
  // to the window manager), what a title bar's close button does (WM_DELETE_WINDOW to
  // the window itself), and what a tool that kills windows does (destroys it).
  bool RequestClose(std::string_view title);
  bool SendDeleteWindow(std::string_view title);
  bool Destroy(std::string_view title);

  // Gives the window titled `title` a new title, as a program renaming its window does.
  bool Rename(std::string_view title, std::string_view new_title);

  // Opens a window titled `title` that takes the focus the way a new program's window
  // does, and keeps count of the keys pressed in it; closes it again. Given the title of
  // another window, it opens as a modal dialog of that one.
  void OpenWindow(std::string_view title, std::string_view modal_dialog_of = {});
  int KeysPressedInOpenWindow();
  void CloseOpenWindow();

  // Moves the window titled `title` to the second virtual desktop (which the window
  // manager is asked to add), as the user does from its window menu, and waits until it
  // is there; the desktop shown stays the first.
  bool MoveToSecondDesktop(std::string_view title);
  // The number of the virtual desktop shown, from 0; -1 without a window manager.
  int CurrentDesktop();

  // Presses or releases the key with the given X keysym (XK_Shift_L, say), as the user
  // holding it down.
  void SetKey(unsigned long keysym, bool down);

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
