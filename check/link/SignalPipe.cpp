/*
 * Carries SIGINT and SIGTERM from the handler to the event loop through a non-blocking pipe. The
 * handler finds the pipe through a global, so one instance at a time can be installed.
 */
#include "check/link/SignalPipe.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace fpw {
namespace {

int g_write_fd = -1;

void OnSignal(int signal_number) {
  // The write may change errno, which the interrupted code may be about to read.
  const int saved_errno = errno;
  const auto byte = static_cast<unsigned char>(signal_number);
  [[maybe_unused]] const auto written = ::write(g_write_fd, &byte, 1);
  errno = saved_errno;
}

}  // namespace

SignalPipe::SignalPipe(QObject* parent) : QObject(parent) {}

SignalPipe::~SignalPipe() {
  if (fds_[0] < 0) return;
  // The default actions return first, so a later signal does not write to a closed descriptor.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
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
  return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

void SignalPipe::OnReadable() {
  // One read may find several signals waiting, so the pipe is emptied.
  unsigned char byte = 0;
  while (::read(fds_[0], &byte, 1) == 1) emit Received(byte);
}

}  // namespace fpw
