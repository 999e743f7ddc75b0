/*
 * Signals cross from handler context to the event loop here. Install opens the pipe and publishes
 * its write end in a global before it sets any handler, and OnReadable empties the read end a byte
 * at a time. The globals hold one pipe, so the code counts on one installed object per process.
 */
#include "check/link/SignalPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace fpw {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

int g_write_fd = -1;
volatile std::sig_atomic_t g_caught = 0;

// Keeps to write and a sig_atomic_t, which a handler may use, and restores errno for the code it
// interrupted. A full pipe drops the byte instead of blocking.
void OnSignal(int signal_number) {
  const int saved_errno = errno;
  if (g_caught == 0) g_caught = signal_number;
  const auto byte = static_cast<unsigned char>(signal_number);
  [[maybe_unused]] const auto written = ::write(g_write_fd, &byte, 1);
  errno = saved_errno;
}

}  // namespace

SignalPipe::SignalPipe(QObject* parent) : QObject(parent) {}

SignalPipe::~SignalPipe() {
  if (fds_[0] < 0) return;
  // Default actions come back before the descriptors close, so a late signal cannot write to a
  // closed one.
  for (const int signal_number : kStopSignals) std::signal(signal_number, SIG_DFL);
  g_write_fd = -1;
  ::close(fds_[0]);
  ::close(fds_[1]);
}

bool SignalPipe::Install() {
  if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  g_write_fd = fds_[1];
  notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &SignalPipe::OnReadable);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal_number : kStopSignals) {
    if (::sigaction(signal_number, &action, nullptr) != 0) return false;
  }
  return true;
}

int SignalPipe::Caught() { return g_caught; }

std::string SignalPipe::Name(int signal_number) {
  switch (signal_number) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "signal " + std::to_string(signal_number);
  }
}

void SignalPipe::OnReadable() {
  // The read end is non-blocking: an empty pipe gives -1 and ends the loop.
  unsigned char byte = 0;
  while (::read(fds_[0], &byte, 1) == 1) emit Received(byte);
}

}  // namespace fpw
