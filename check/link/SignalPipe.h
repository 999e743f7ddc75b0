#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>
#include <string>

namespace fpw {

// Turns SIGINT, SIGTERM and SIGHUP into a Qt signal: the handler only writes the signal's
// number into a pipe, and a notifier on the pipe's other end emits Received in the
// event loop, where an orderly stop is safe.
class SignalPipe : public QObject {
  Q_OBJECT

 public:
  explicit SignalPipe(QObject* parent = nullptr);
  ~SignalPipe() override;

  // False when the pipe could not be made; the signals then keep their default action.
  // Installed once, first thing, every command is stopped in order by these signals from
  // its start: a signal that comes before the event loop runs waits in the pipe.
  bool Install();

  // The first stop signal caught since Install, 0 for none: for a command that has no
  // event loop to look between rows.
  static int Caught();
  // "SIGINT", "SIGTERM", "SIGHUP", or "signal 10" for another.
  static std::string Name(int signal_number);

 signals:
  void Received(int signal_number);

 private:
  void OnReadable();

  int fds_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace fpw
