/*
 * Opens a loopback TCP port and hands over one client connection. ListenLocal() must succeed
 * first, and its listener is what AcceptClient() waits on. Both return nothing on failure with the
 * reason in error; a stop request also returns nothing but leaves error as it was, which is how a
 * caller tells the two apart.
 */
#include "standin/LocalListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "standin/StopSignals.h"

namespace fpw {

std::optional<LocalListener> ListenLocal(std::uint16_t port, std::string& error) {
  const std::string where = "127.0.0.1:" + std::to_string(port);
  LocalListener listener;
  listener.socket.Reset(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!listener.socket.Valid()) {
    error = std::string("cannot make a socket: ") + std::strerror(errno);
    return std::nullopt;
  }
  const int on = 1;
  // Lets a restarted process bind the port while connections of the last run are still in
  // TIME_WAIT.
  setsockopt(listener.socket.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // getsockname() overwrites address with the port really bound, which matters when port is 0.
  if (bind(listener.socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener.socket.Get(), 1) != 0 ||
      getsockname(listener.socket.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    error = "cannot listen on " + where + ": " + std::strerror(errno);
    return std::nullopt;
  }
  listener.bound_port = ntohs(address.sin_port);
  return listener;
}

std::optional<UniqueFd> AcceptClient(const LocalListener& listener, const sigset_t& poll_mask,
                                     std::string& error) {
  while (!StopRequested()) {
    pollfd waiting{.fd = listener.socket.Get(), .events = POLLIN, .revents = 0};
    if (ppoll(&waiting, 1, nullptr, &poll_mask) < 0) {
      if (errno == EINTR) continue;
      error = std::string("cannot wait for a client: ") + std::strerror(errno);
      return std::nullopt;
    }
    UniqueFd client(accept4(listener.socket.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!client.Valid()) {
      // The client may be gone between ppoll() and accept4(), or a signal may come in; the loop
      // then checks for a stop and waits again.
      if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN) continue;
      error = std::string("cannot accept a client: ") + std::strerror(errno);
      return std::nullopt;
    }
    // Answers go out as they are made, not held back for a fuller packet.
    const int on = 1;
    setsockopt(client.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return client;
  }
  return std::nullopt;
}

}  // namespace fpw
