#pragma once

#include <QObject>
#include <QTcpSocket>
#include <chrono>
#include <string>

#include "check/link/Transport.h"

namespace fpw {

// A raw TCP stream as a Transport: a network serial server in raw mode, or a board's
// Ethernet bridge. The peer closing the connection, or any socket error, ends the link;
// bytes that came before the close are still read first.
class TcpTransport : public QObject, public Transport {
  Q_OBJECT

 public:
  explicit TcpTransport(QObject* parent = nullptr);
  ~TcpTransport() override;

  // Connects to `host`:`port`, waiting at most `timeout`. On failure `error` says why
  // ("Connection refused", "no connection within 5000 ms").
  bool Open(const std::string& host, quint16 port, std::chrono::milliseconds timeout,
            std::string& error);

  void SetListener(Listener* listener) override { listener_ = listener; }
  bool Write(std::string_view bytes) override;
  void ReadAvailable(std::string& out) override;

 private:
  void OnReadyRead();
  void OnError(QAbstractSocket::SocketError error);
  void Lose(const std::string& reason);

  QTcpSocket socket_;
  Listener* listener_ = nullptr;
  bool lost_ = false;
};

}  // namespace fpw
