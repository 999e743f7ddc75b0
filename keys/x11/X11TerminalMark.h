#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>

#include "keys/x11/X11Windows.h"

namespace fpw {

// The mark a workbench puts on the terminal window it types into: a random token, which
// the note of a line left open there repeats, and the name of the workbench's liveness
// selection (see X11Liveness). It lives in the window's _FPU_WORKBENCH_MARK property as
// UTF-8 "TOKEN OWNER", and goes with the window: a new window that gets the same id
// carries none.
struct TerminalMark {
  std::string token;
  std::string owner;
  friend bool operator==(const TerminalMark&, const TerminalMark&) = default;
};

// The window's mark; nullopt when it has none (or a property this program did not write).
std::optional<TerminalMark> ReadTerminalMark(Display* display, const X11Atoms& atoms,
                                             Window window);
void WriteTerminalMark(Display* display, const X11Atoms& atoms, Window window,
                       const TerminalMark& mark);
void EraseTerminalMark(Display* display, const X11Atoms& atoms, Window window);

// 32 hexadecimal digits from the system's random source: "3f9c...".
std::string RandomToken();

// That a workbench is running, as a selection its connection owns, named
// _FPU_WORKBENCH_<random token>: the X server drops a selection when its owner's
// connection closes, also when the program is killed.
class X11Liveness {
 public:
  explicit X11Liveness(Display* display);
  ~X11Liveness();

  X11Liveness(const X11Liveness&) = delete;
  X11Liveness& operator=(const X11Liveness&) = delete;

  const std::string& Name() const { return name_; }

  // Whether some running client owns the selection `name`.
  static bool Alive(Display* display, const std::string& name);

 private:
  Display* display_;
  Window window_;
  std::string name_;
};

}  // namespace fpw
