#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace fpw {

// Turns SIGINT and SIGTERM into a Qt signal: the handler only writes the signal's
// number into a pipe, and a notifier on the pipe's other end emits Received in the
// event loop, where an orderly stop is safe.
class SignalPipe : public QObject {
  Q_OBJECT

 public:
  explicit SignalPipe(QObject* parent = nullptr);
  ~SignalPipe() override;

  // False when the pipe could not be made; the signals then keep their default action.
  bool Install();

 signals:
  void Received(int signal_number);

 private:
  void OnReadable();

  int fds_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace fpw
