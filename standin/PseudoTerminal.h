#pragma once

#include <optional>
#include <string>

#include "standin/UniqueFd.h"

namespace fpw {

// A new pseudo-terminal in raw mode (no translation of CR or LF, no echo, no signals),
// as a serial port's client expects to find it.
struct PseudoTerminal {
  UniqueFd master;
  // The slave side, opened once here: a master whose slave has never been opened
  // reports a hang-up, so this is held until a client has taken over.
  UniqueFd slave;
  // An inotify descriptor that becomes readable when the slave is opened, which tells
  // that a client has come; not valid where inotify is missing.
  UniqueFd open_watch;
  std::string path;  // of the slave, for the client: "/dev/pts/7"
};

// Nothing on failure, with the reason in `error` ("cannot open a pseudo-terminal: ...").
std::optional<PseudoTerminal> OpenPseudoTerminal(std::string& error);

}  // namespace fpw
