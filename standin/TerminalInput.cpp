/*
 * Switches a terminal to unechoed line input for an object's lifetime, and tells whether a
 * terminal expands LF on output.
 */
#include "standin/TerminalInput.h"

#include <unistd.h>

namespace fpw {

TerminalInput::TerminalInput(int fd) : fd_(fd) {
  if (!isatty(fd) || tcgetattr(fd, &saved_) != 0) return;
  termios settings = saved_;
  settings.c_lflag |= ICANON;
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  settings.c_iflag |= ICRNL;
  changed_ = tcsetattr(fd, TCSANOW, &settings) == 0;
}

TerminalInput::~TerminalInput() {
  // changed_ is set only after saved_ was filled and the new settings were accepted.
  if (changed_) tcsetattr(fd_, TCSANOW, &saved_);
}

bool AddsCarriageReturn(int fd) {
  termios settings{};
  if (!isatty(fd) || tcgetattr(fd, &settings) != 0) return false;
  return (settings.c_oflag & OPOST) && (settings.c_oflag & ONLCR) && !(settings.c_oflag & ONLRET);
}

}  // namespace fpw
