#pragma once

#include <termios.h>

namespace fpw {

// While it lives, a terminal on `fd` delivers a line when Enter is pressed, turns the CR
// that a terminal sends for Enter into LF, and echoes nothing, so that a terminal window
// shows only the answers, one a line, ready to be copied in one piece. Does nothing when
// `fd` is no terminal; restores the settings when destroyed.
class TerminalInput {
 public:
  explicit TerminalInput(int fd);
  ~TerminalInput();
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

 private:
  int fd_;
  bool changed_ = false;
  termios saved_{};
};

// Whether `fd` is a terminal that turns every LF written to it into CR LF (output
// processing with ONLCR, as a terminal window has by default). A pipe, a file or a
// terminal in raw mode, such as a pseudo-terminal behind a serial terminal program,
// passes the bytes through as they are.
bool AddsCarriageReturn(int fd);

}  // namespace fpw
