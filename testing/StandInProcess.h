#pragma once

// The fpu-standin program in a child process, and a client for the line it serves, for
// the tests and benchmarks of the stand-in and of fpu-check. FPW_STANDIN names the program.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "standin/UniqueFd.h"

extern char** environ;

namespace fpw::test_support {

constexpr std::chrono::milliseconds kIoTimeout{5000};

// Reads from `fd` until `bytes` bytes have come or `timeout` has passed without any.
inline std::string ReadBytes(int fd, std::size_t bytes,
                             std::chrono::milliseconds timeout = kIoTimeout) {
  std::string got;
  char buffer[4096];
  while (got.size() < bytes) {
    pollfd poll_fd{.fd = fd, .events = POLLIN, .revents = 0};
    if (poll(&poll_fd, 1, static_cast<int>(timeout.count())) <= 0) break;
    const ssize_t n = read(fd, buffer, std::min(sizeof buffer, bytes - got.size()));
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// Everything `fd` delivers until its end (or the timeout).
inline std::string ReadToEnd(int fd) { return ReadBytes(fd, std::string::npos); }

inline bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Opens a terminal device in raw mode, as a serial port's client does.
inline UniqueFd OpenRaw(const std::string& path) {
  UniqueFd fd(open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  termios settings{};
  if (fd.Valid() && tcgetattr(fd.Get(), &settings) == 0) {
    cfmakeraw(&settings);
    tcsetattr(fd.Get(), TCSANOW, &settings);
  }
  return fd;
}

// fpu-standin with the given arguments. Its stdout and stderr are pipes, its stdin is
// `stdin_fd` (a pipe of its own when -1); with `stdout_fd`, its stdout is that instead.
class StandInProcess {
 public:
  explicit StandInProcess(const std::vector<std::string>& args, int stdin_fd = -1,
                          int stdout_fd = -1) {
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stdin_fd >= 0 ? stdin_fd : in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, stdout_fd >= 0 ? stdout_fd : out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<std::string> argv_strings{FPW_STANDIN};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argv_strings) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, FPW_STANDIN, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    stdin_.Reset(in[1]);
    stdout_.Reset(out[0]);
    stderr_.Reset(err[0]);
  }
  ~StandInProcess() {
    if (pid_ > 0 && !exit_status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  StandInProcess(const StandInProcess&) = delete;
  StandInProcess& operator=(const StandInProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  int Stdin() const { return stdin_.Get(); }
  int Stdout() const { return stdout_.Get(); }
  int Stderr() const { return stderr_.Get(); }
  void CloseStdin() { stdin_.Reset(); }
  void Signal(int signal_number) const { kill(pid_, signal_number); }

  // The first line of stdout, without its LF: the path of the pseudo-terminal.
  std::string FirstLine() const {
    std::string line;
    for (std::string c; (c = ReadBytes(stdout_.Get(), 1)) != "\n" && !c.empty();) line += c;
    return line;
  }

  // The exit status once it has exited within `timeout`; nothing while it still runs.
  std::optional<int> Wait(std::chrono::milliseconds timeout = kIoTimeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!exit_status_) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      } else if (std::chrono::steady_clock::now() >= deadline) {
        break;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    return exit_status_;
  }

 private:
  pid_t pid_ = -1;
  UniqueFd stdin_;
  UniqueFd stdout_;
  UniqueFd stderr_;
  std::optional<int> exit_status_;
};

// fpu-standin serving a fresh pseudo-terminal, as a unit on a serial line; `path()` is
// the terminal's path, empty when the stand-in did not start.
class StandInPty {
 public:
  explicit StandInPty(std::vector<std::string> args) : process_(WithPty(std::move(args))) {
    if (process_.Started()) path_ = process_.FirstLine();
  }

  const std::string& path() const { return path_; }
  StandInProcess& process() { return process_; }
  // Ends the stand-in as a unit that is switched off: its client sees the line hang up.
  void Terminate() const { process_.Signal(SIGTERM); }

 private:
  static std::vector<std::string> WithPty(std::vector<std::string> args) {
    args.insert(args.begin(), "--pty");
    return args;
  }

  StandInProcess process_;
  std::string path_;
};

}  // namespace fpw::test_support
