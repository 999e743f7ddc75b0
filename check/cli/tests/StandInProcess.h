#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace fpw::test_support {

// A running fpu-standin serving a fresh pseudo-terminal.
class StandIn {
 public:
  explicit StandIn(const QStringList& arguments) {
    process_.start(FPW_STANDIN, QStringList{"--pty"} + arguments);
    // If either wait runs out, path_ stays empty.
    if (process_.waitForStarted(5000) && process_.waitForReadyRead(5000)) {
      path_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
  }
  ~StandIn() {
    if (process_.state() != QProcess::NotRunning) {
      process_.terminate();
      process_.waitForFinished(5000);
    }
  }
  const QString& path() const { return path_; }
  void Terminate() { process_.terminate(); }

 private:
  QProcess process_;
  QString path_;
};

}  // namespace fpw::test_support
