// A network serial server in telnet mode, for the tests of fpu-check's telnet: and
// rfc2217: links: it listens on 127.0.0.1 (a port of the system's choice, printed on the
// first line of stdout), takes one client, and passes the data between it and a unit,
// the program given after "--" on its stdin and stdout. Like such a server it speaks
// telnet from the first byte (it offers ECHO and asks for the COM-PORT option) and puts
// an IAC NOP before every piece of the unit's output, so a client that does not speak
// telnet reads 0xFF bytes among the answers. The COM-PORT settings the client asks for go
// to stderr, one line each ("baud 9600", "datasize 8", "parity 1", "stopsize 1").
// Usage: fpw_telnet_unit_server -- PROGRAM ARGUMENT...
#include <arpa/inet.h>
#include <libtelnet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

constexpr unsigned char kComPort = 44;
int g_client = -1;
int g_unit_in = -1;

void WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

void OnEvent(telnet_t*, telnet_event_t* event, void*) {
  switch (event->type) {
    case TELNET_EV_DATA:
      WriteAll(g_unit_in, event->data.buffer, event->data.size);
      break;
    case TELNET_EV_SEND:
      WriteAll(g_client, event->data.buffer, event->data.size);
      break;
    case TELNET_EV_SUBNEGOTIATION: {
      if (event->sub.telopt != kComPort || event->sub.size < 2) break;
      const auto* bytes = reinterpret_cast<const unsigned char*>(event->sub.buffer);
      static const char* const kNames[] = {"", "baud", "datasize", "parity", "stopsize"};
      if (bytes[0] == 1 && event->sub.size == 5) {
        std::fprintf(stderr, "baud %u\n",
                     (bytes[1] << 24u) | (bytes[2] << 16u) | (bytes[3] << 8u) | bytes[4]);
      } else if (bytes[0] >= 2 && bytes[0] <= 4) {
        std::fprintf(stderr, "%s %u\n", kNames[bytes[0]], bytes[1]);
      }
      std::fflush(stderr);
      break;
    }
    default:
      break;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3 || std::strcmp(argv[1], "--") != 0) {
    std::fputs("usage: fpw_telnet_unit_server -- PROGRAM ARGUMENT...\n", stderr);
    return 2;
  }
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("fpw_telnet_unit_server");
    return 2;
  }
  std::printf("%u\n", ntohs(address.sin_port));
  std::fflush(stdout);
  g_client = accept(listener, nullptr, nullptr);
  if (g_client < 0) return 2;
  // Each answer leaves at once, as from a serial server, not after a delayed ack.
  const int on = 1;
  setsockopt(g_client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

  // The unit, on two pipes.
  int to_unit[2];
  int from_unit[2];
  if (pipe(to_unit) != 0 || pipe(from_unit) != 0) return 2;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_unit[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from_unit[1], 1);
  posix_spawn_file_actions_addclose(&actions, to_unit[1]);
  posix_spawn_file_actions_addclose(&actions, from_unit[0]);
  pid_t unit = 0;
  const int spawned = posix_spawn(&unit, argv[2], &actions, nullptr, argv + 2, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return 2;
  close(to_unit[0]);
  close(from_unit[1]);
  g_unit_in = to_unit[1];

  static const telnet_telopt_t kOptions[] = {
      {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
      {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
      {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
      {kComPort, TELNET_WONT, TELNET_DO},
      {-1, 0, 0},
  };
  telnet_t* telnet = telnet_init(kOptions, OnEvent, 0, nullptr);
  telnet_negotiate(telnet, TELNET_WILL, TELNET_TELOPT_ECHO);
  telnet_negotiate(telnet, TELNET_WILL, TELNET_TELOPT_SGA);
  telnet_negotiate(telnet, TELNET_DO, kComPort);

  std::vector<char> buffer(4096);
  for (;;) {
    pollfd fds[] = {{g_client, POLLIN, 0}, {from_unit[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) break;
    if (fds[0].revents != 0) {
      const ssize_t read_bytes = read(g_client, buffer.data(), buffer.size());
      if (read_bytes <= 0) break;
      telnet_recv(telnet, buffer.data(), static_cast<std::size_t>(read_bytes));
    }
    if (fds[1].revents != 0) {
      const ssize_t read_bytes = read(from_unit[0], buffer.data(), buffer.size());
      if (read_bytes <= 0) break;
      telnet_iac(telnet, TELNET_NOP);
      telnet_send(telnet, buffer.data(), static_cast<std::size_t>(read_bytes));
    }
  }
  telnet_free(telnet);
  close(g_unit_in);
  close(g_client);
  kill(unit, SIGTERM);
  waitpid(unit, nullptr, 0);
  return 0;
}
