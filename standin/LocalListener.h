#pragma once

#include <signal.h>

#include <cstdint>
#include <optional>
#include <string>

#include "standin/UniqueFd.h"

namespace fpw {

// A TCP port on 127.0.0.1 that takes one client, as a board behind a network serial
// server would. `port` 0 lets the system choose; `bound_port` then says which it chose.
struct LocalListener {
  UniqueFd socket;
  std::uint16_t bound_port = 0;
};

// Nothing, with `error` set ("cannot listen on 127.0.0.1:4000: Address already in use"),
// when the port cannot be had.
std::optional<LocalListener> ListenLocal(std::uint16_t port, std::string& error);

// Waits in ppoll() with `poll_mask` for the first client and gives its connection;
// nothing when a stop signal came first or, with `error` set, when accepting failed.
std::optional<UniqueFd> AcceptClient(const LocalListener& listener, const sigset_t& poll_mask,
                                     std::string& error);

}  // namespace fpw
