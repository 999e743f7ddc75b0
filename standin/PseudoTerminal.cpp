/*
 * Opens a pseudo-terminal pair, puts it in raw mode and sets up a watch for the client's arrival.
 * The steps depend on each other: the slave can only be opened once the master is unlocked and its
 * path known.
 */
#include "standin/PseudoTerminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <termios.h>

#include <cerrno>
#include <cstring>

namespace fpw {
namespace {

std::optional<PseudoTerminal> Failed(const char* what, std::string& error) {
  error = std::string(what) + ": " + std::strerror(errno);
  return std::nullopt;
}

}  // namespace

std::optional<PseudoTerminal> OpenPseudoTerminal(std::string& error) {
  PseudoTerminal pty;
  pty.master.Reset(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!pty.master.Valid()) return Failed("cannot open a pseudo-terminal", error);
  if (grantpt(pty.master.Get()) != 0 || unlockpt(pty.master.Get()) != 0) {
    return Failed("cannot unlock the pseudo-terminal", error);
  }
  char path[128];
  if (ptsname_r(pty.master.Get(), path, sizeof path) != 0) {
    return Failed("cannot name the pseudo-terminal", error);
  }
  pty.path = path;
  // O_NOCTTY keeps the slave from becoming this process's controlling terminal.
  pty.slave.Reset(open(path, O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!pty.slave.Valid()) return Failed(("cannot open " + pty.path).c_str(), error);
  termios settings{};
  if (tcgetattr(pty.slave.Get(), &settings) != 0) {
    return Failed(("cannot read the settings of " + pty.path).c_str(), error);
  }
  cfmakeraw(&settings);
  if (tcsetattr(pty.slave.Get(), TCSANOW, &settings) != 0) {
    return Failed(("cannot set raw mode on " + pty.path).c_str(), error);
  }
  pty.open_watch.Reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  // Added after the open above, so that one does not count as a client. A failed watch is not an
  // error: the terminal is returned with an invalid descriptor.
  if (pty.open_watch.Valid() && inotify_add_watch(pty.open_watch.Get(), path, IN_OPEN) < 0) {
    pty.open_watch.Reset();
  }
  return pty;
}

}  // namespace fpw
