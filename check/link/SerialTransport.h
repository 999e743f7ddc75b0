#pragma once

#include <QObject>
#include <QSerialPort>
#include <QSocketNotifier>
#include <memory>
#include <string>

#include "check/link/Transport.h"

namespace fpw {

// A serial port (or pseudo-terminal) as a Transport. Bytes the port cannot take yet (its
// write buffer is full) wait, in order, until it drains: that is back-pressure, not a lost
// link. A hang-up shows up as a failed write or a stream of read errors and ends the link,
// as does any port error other than a timeout.
class SerialTransport : public QObject, public Transport {
  Q_OBJECT

 public:
  explicit SerialTransport(QObject* parent = nullptr);

  // Opens `path` at `baud`, 8 data bits, no parity, one stop bit, no flow control, and
  // locks the device itself, so that no other name of it (a symlink, a udev alias) can be
  // opened while the run has it. On failure `error` says why, in words for a person ("No
  // such file or directory").
  bool Open(const std::string& path, int baud, std::string& error);
  // Whether the link is a serial port, whose baud rate paces it; false for a
  // pseudo-terminal, which takes any rate and ignores it.
  bool paced() const { return paced_; }

  void SetListener(Listener* listener) override { listener_ = listener; }
  bool Write(std::string_view bytes) override;
  void ReadAvailable(std::string& out) override;

 private:
  // Writes as much of unsent_ as the port takes now; the rest waits for the port to drain.
  void WriteUnsent();
  void OnReadyRead();
  void OnError(QSerialPort::SerialPortError error);
  void Lose(const std::string& reason);

  QSerialPort port_;
  // Fires when the port can take more of unsent_; enabled only while there is some.
  std::unique_ptr<QSocketNotifier> drained_;
  std::string unsent_;
  Listener* listener_ = nullptr;
  bool lost_ = false;
  bool paced_ = false;
};

}  // namespace fpw
