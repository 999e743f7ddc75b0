/*
 * Turns the options into a running server and an exit status. RunStandIn opens the record, sets up
 * the signals and takes the first way that applies: TCP, a new pseudo-terminal, or stdin and
 * stdout. Each way builds a StandInServer from SettingsFor and runs it through Serve, which maps
 * the outcome to 0 or 2. A port or path is printed before serving starts, so the listener or
 * terminal must exist by then.
 */
#include "standin/RunStandIn.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "standin/LocalListener.h"
#include "standin/PseudoTerminal.h"
#include "standin/StandInServer.h"
#include "standin/StopSignals.h"
#include "standin/TerminalInput.h"

namespace fpw {
namespace {

int Trouble(const std::string& what) {
  std::fprintf(stderr, "fpu-standin: %s\n", what.c_str());
  return 2;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

ServerSettings SettingsFor(const StandInOptions& options, LineEnd line_end) {
  ServerSettings settings;
  settings.answers.dialect = options.dialect;
  settings.answers.platform = options.platform.Resolved();
  settings.answers.reading = options.reading;
  settings.answers.rounding = options.rounding;
  settings.answers.format = options.format;
  settings.answers.faults = options.faults;
  settings.answers.line_end = options.line_end.value_or(line_end);
  settings.echo = options.echo;
  settings.baud = options.baud;
  settings.delay = std::chrono::milliseconds(options.delay_ms);
  settings.service = options.service;
  settings.stall = std::chrono::milliseconds(options.stall_ms);
  settings.stall_stops_reading = options.stall_stops_reading;
  settings.chatter = std::chrono::milliseconds(options.chatter_ms);
  return settings;
}

int Serve(StandInServer& server, const sigset_t& poll_mask) {
  const std::optional<std::string> error = server.Run(poll_mask);
  return error ? Trouble(*error) : 0;
}

// Nothing more goes to stdout once the first line is out: closing it lets a reader take
// that line as all there is, as in port=$(fpu-standin --pty &).
int PrintFirstLine(const std::string& line) {
  if (std::printf("%s\n", line.c_str()) < 0 || std::fflush(stdout) != 0) {
    return Trouble(std::string("cannot write to standard output: ") + std::strerror(errno));
  }
  const UniqueFd null_device(open("/dev/null", O_WRONLY | O_CLOEXEC));
  // Descriptor 1 is pointed at the null device rather than left closed, so that a descriptor
  // opened later cannot take its number and receive stray output.
  if (null_device.Valid()) dup2(null_device.Get(), STDOUT_FILENO);
  return 0;
}

int ServeTcp(const StandInOptions& options, std::FILE* record, const sigset_t& poll_mask) {
  std::string error;
  const std::optional<LocalListener> listener = ListenLocal(*options.tcp_port, error);
  if (!listener) return Trouble(error);
  if (const int status = PrintFirstLine(std::to_string(listener->bound_port)); status != 0) {
    return status;
  }
  // One client, or with --keep-serving one after another until a stop signal.
  do {
    const std::optional<UniqueFd> client = AcceptClient(*listener, poll_mask, error);
    // No client and an empty error is an ordinary end with status 0; text in the error makes it 2.
    if (!client) return error.empty() ? 0 : Trouble(error);
    // One socket serves both directions, which the server detects by the equal descriptors. The
    // client is declared first, so it closes only after the server's destructor has restored the
    // flags.
    StandInServer server(SettingsFor(options, LineEnd::kCrLf), client->Get(), client->Get(),
                         record);
    if (const int status = Serve(server, poll_mask); status != 0) return status;
  } while (options.keep_serving && !StopRequested());
  return 0;
}

}  // namespace

int RunStandIn(const StandInOptions& options) {
  std::unique_ptr<std::FILE, FileCloser> record;
  if (!options.record_path.empty()) {
    record.reset(std::fopen(options.record_path.c_str(), "a"));
    if (!record) return Trouble("cannot open " + options.record_path + ": " + std::strerror(errno));
  }
  // Writing to a client that has gone then fails with EPIPE, which the server takes as a hang-up,
  // instead of killing the process.
  signal(SIGPIPE, SIG_IGN);
  const sigset_t poll_mask = InstallStopSignals();

  if (options.tcp_port) return ServeTcp(options, record.get(), poll_mask);
  if (options.pty) {
    std::string error;
    std::optional<PseudoTerminal> pty = OpenPseudoTerminal(error);
    if (!pty) return Trouble(error);
    if (const int status = PrintFirstLine(pty->path); status != 0) return status;
    StandInServer server(SettingsFor(options, LineEnd::kCrLf), pty->master.Get(), pty->master.Get(),
                         record.get());
    // The server now owns the slave and the watch and closes them once a client shows itself; the
    // master stays with pty, which outlives the server.
    server.HoldUntilClient(std::move(pty->slave), std::move(pty->open_watch));
    return Serve(server, poll_mask);
  }

  const TerminalInput terminal_input(STDIN_FILENO);
  // A terminal that adds the CR itself would turn CR LF into CR CR LF.
  const LineEnd line_end = AddsCarriageReturn(STDOUT_FILENO) ? LineEnd::kLf : LineEnd::kCrLf;
  StandInServer server(SettingsFor(options, line_end), STDIN_FILENO, STDOUT_FILENO, record.get());
  return Serve(server, poll_mask);
}

}  // namespace fpw
