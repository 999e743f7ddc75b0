#include "check/link/TcpTransport.h"

#include <algorithm>

namespace fpw {

TcpTransport::TcpTransport(QObject* parent) : QObject(parent) {
  connect(&socket_, &QTcpSocket::readyRead, this, &TcpTransport::OnReadyRead);
  connect(&socket_, &QTcpSocket::errorOccurred, this, &TcpTransport::OnError);
  connect(&socket_, &QTcpSocket::disconnected, this,
          [this] { Lose("the peer closed the connection"); });
}

TcpTransport::~TcpTransport() {
  // The end of the run is no lost link: nobody is told of the close any more.
  disconnect(&socket_, nullptr, this, nullptr);
}

bool TcpTransport::Open(const std::string& host, quint16 port, std::chrono::milliseconds timeout,
                        std::string& error) {
  socket_.connectToHost(QString::fromStdString(host), port);
  if (!socket_.waitForConnected(static_cast<int>(timeout.count()))) {
    error = socket_.error() == QAbstractSocket::SocketTimeoutError
                ? "no connection within " + std::to_string(timeout.count()) + " ms"
                : socket_.errorString().toStdString();
    socket_.abort();
    return false;
  }
  // A case line is small and each one waits for its answer: send it at once.
  socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
  return true;
}

bool TcpTransport::Write(std::string_view bytes) {
  if (lost_) return false;
  const auto size = static_cast<qint64>(bytes.size());
  // The socket sends what was written at the next pass of the event loop, so that the
  // cases sent for every answer of one read leave in one segment, not one segment each.
  return socket_.write(bytes.data(), size) == size && !lost_;
}

void TcpTransport::ReadAvailable(std::string& out) {
  const qint64 available = socket_.bytesAvailable();
  if (available <= 0) return;
  const std::size_t old_size = out.size();
  out.resize(old_size + static_cast<std::size_t>(available));
  const qint64 read = socket_.read(out.data() + old_size, available);
  out.resize(old_size + static_cast<std::size_t>(std::max<qint64>(read, 0)));
}

void TcpTransport::OnReadyRead() {
  if (listener_ != nullptr && !lost_) listener_->OnBytesArrived();
}

void TcpTransport::OnError(QAbstractSocket::SocketError error) {
  if (error == QAbstractSocket::SocketTimeoutError) return;
  Lose(error == QAbstractSocket::RemoteHostClosedError ? "the peer closed the connection"
                                                       : socket_.errorString().toStdString());
}

void TcpTransport::Lose(const std::string& reason) {
  if (lost_) return;
  // What the peer sent before it closed is still its answers.
  if (socket_.bytesAvailable() > 0) OnReadyRead();
  lost_ = true;
  if (listener_ != nullptr) listener_->OnLinkLost(reason);
}

}  // namespace fpw
