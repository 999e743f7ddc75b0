#pragma once

#include <QObject>
#include <QSerialPort>
#include <string>

#include "check/link/Transport.h"

namespace fpw {

// A serial port (or pseudo-terminal) as a Transport. Any port error other than a
// timeout ends the link: a hang-up shows up as a stream of read errors.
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
  void OnReadyRead();
  void OnError(QSerialPort::SerialPortError error);
  void Lose(const std::string& reason);

  QSerialPort port_;
  Listener* listener_ = nullptr;
  bool lost_ = false;
  bool paced_ = false;
};

}  // namespace fpw
