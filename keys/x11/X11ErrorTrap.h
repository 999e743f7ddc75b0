#pragma once

#include <X11/Xlib.h>

namespace fpw {

// Catches the X errors of one connection while it lives, so that a window that has
// gone away turns into a failed call instead of Xlib's default handler ending the
// process. Errors of other connections go on to the handler that was there before.
// Traps nest; the innermost one of a connection records.
class X11ErrorTrap {
 public:
  explicit X11ErrorTrap(Display* display);
  ~X11ErrorTrap();

  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // Waits until the server has handled every request made so far, then tells whether
  // any of them failed since the trap was set or last cleared.
  bool Failed();
  // The same, as the code of the error recorded last (BadAccess, say); 0 for none.
  int ErrorCode() {
    Failed();
    return error_code_;
  }
  void Clear() { error_code_ = 0; }

 private:
  static int Handle(Display* display, XErrorEvent* event);

  Display* display_;
  XErrorHandler previous_handler_;
  X11ErrorTrap* outer_;
  int error_code_ = 0;
};

}  // namespace fpw
