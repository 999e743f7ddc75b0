/*
 * Turns a port name into an open transport, choosing the kind by prefix and falling back to a
 * serial device. The telnet kinds share the TCP path: the stream is connected first, then handed
 * to the transport that wraps it. A failed step returns null and leaves its reason in `error`, and
 * the half-built transport is destroyed on the way out.
 */
#include "check/link/OpenLink.h"

#include <charconv>

#include "check/link/SerialTransport.h"
#include "check/link/TcpTransport.h"
#include "check/link/TelnetTransport.h"

namespace fpw {
namespace {

constexpr std::string_view kTcpPrefix = "tcp:";
constexpr std::string_view kTelnetPrefix = "telnet:";
constexpr std::string_view kComPortPrefix = "rfc2217:";
constexpr std::string_view kExecPrefix = "exec:";

std::unique_ptr<TcpTransport> OpenTcp(std::string_view address, const LinkSettings& settings,
                                      std::string& error) {
  // Split at the last colon, since an IPv6 host has colons of its own: "[::1]:4000" gives "[::1]"
  // and "4000", and the brackets are then dropped.
  const std::size_t colon = address.rfind(':');
  std::string_view host = address.substr(0, colon == std::string_view::npos ? 0 : colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  const std::string_view port_text =
      colon == std::string_view::npos ? std::string_view() : address.substr(colon + 1);
  unsigned port = 0;
  const auto [end, failure] =
      std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  // Parsing stops at the first non-digit, so "80x" is caught by `end` falling short. The upper
  // bound keeps the cast below from wrapping 65537 to port 1.
  if (host.empty() || failure != std::errc() || end != port_text.data() + port_text.size() ||
      port_text.empty() || port == 0 || port > 65535) {
    error = "not HOST:PORT with a port from 1 to 65535";
    return nullptr;
  }
  auto transport = std::make_unique<TcpTransport>();
  if (!transport->Open(std::string(host), static_cast<quint16>(port), settings.connect_timeout,
                       error)) {
    return nullptr;
  }
  return transport;
}

}  // namespace

// Must test the same prefixes as OpenLink, or the two disagree about which names are serial.
// Matching is case-sensitive: "TCP:host:1" counts as serial.
bool IsSerialLink(const std::string& port) {
  return !port.starts_with(kTcpPrefix) && !port.starts_with(kTelnetPrefix) &&
         !port.starts_with(kComPortPrefix) && !port.starts_with(kExecPrefix);
}

std::unique_ptr<Transport> OpenLink(const std::string& port, const LinkSettings& settings,
                                    std::string& error) {
  const std::string_view name = port;
  if (name.starts_with(kTcpPrefix)) return OpenTcp(name.substr(kTcpPrefix.size()), settings, error);
  for (const std::string_view prefix : {kTelnetPrefix, kComPortPrefix}) {
    if (!name.starts_with(prefix)) continue;
    std::unique_ptr<TcpTransport> stream = OpenTcp(name.substr(prefix.size()), settings, error);
    if (!stream) return nullptr;
    // Only the rfc2217 prefix sets the flag; the baud rate is passed either way.
    return std::make_unique<TelnetTransport>(std::move(stream), prefix == kComPortPrefix,
                                             settings.baud);
  }
  if (name.starts_with(kExecPrefix)) {
    auto transport = std::make_unique<ExecTransport>(settings.stderr_sink, settings.quiet_hint,
                                                     settings.quiet_time);
    if (!transport->Start(port.substr(kExecPrefix.size()), error)) return nullptr;
    return transport;
  }
  auto transport = std::make_unique<SerialTransport>();
  if (!transport->Open(port, settings.baud, error)) return nullptr;
  return transport;
}

}  // namespace fpw
