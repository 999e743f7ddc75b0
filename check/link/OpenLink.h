#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "check/link/ExecTransport.h"
#include "check/link/Transport.h"

namespace fpw {

struct LinkSettings {
  int baud = 115200;                                // serial ports and rfc2217: only
  std::chrono::milliseconds connect_timeout{5000};  // TCP only
  // Where the lines a program writes on its stderr go (exec: only).
  ExecTransport::LineSink stderr_sink;
  // exec: only: called once when the program has been sent lines and written nothing for
  // `quiet_time` (see ExecTransport); nothing: no hint.
  std::function<void()> quiet_hint;
  std::chrono::milliseconds quiet_time{1000};
};

// Opens the link that `port` names:
//   "tcp:HOST:PORT"   a raw TCP stream ("tcp:[::1]:4000" for an IPv6 address)
//   "telnet:HOST:PORT" a network serial server in telnet mode
//   "rfc2217:HOST:PORT" the same, asked to set its port's baud rate and framing
//   "exec:COMMAND"    a program's stdin and stdout
//   anything else     a serial port or pseudo-terminal
// Nothing, with `error` set to the reason, when it cannot be opened.
// Whether `port` names a serial port (or pseudo-terminal), where --baud applies.
bool IsSerialLink(const std::string& port);

std::unique_ptr<Transport> OpenLink(const std::string& port, const LinkSettings& settings,
                                    std::string& error);

}  // namespace fpw
