#include "check/link/SerialTransport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fpw {
namespace {

constexpr char kHungUp[] = "the unit hung up or was unplugged";
// One message for a port another run holds, whatever the name it was opened by: Qt's
// lock file goes by the name, the lock on the open device holds for every name.
constexpr char kInUse[] = "the device is in use by another process";

// Why `path` cannot be opened, in the words a person expects after the path: errno's
// for a missing or forbidden device, and plain words for a file that is no terminal,
// where the port's own text would be "Inappropriate ioctl for device".
std::string OpenFailure(const std::string& path, const QSerialPort& port) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  const bool terminal = ::isatty(fd) != 0;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  if (locked) return kInUse;
  return terminal ? port.errorString().toStdString() : "not a serial port";
}

// Whether the terminal on `fd` is a pseudo-terminal: its device number is that of a
// pseudo-terminal's subsidiary side (majors 136 to 143 for /dev/pts, 3 for the old BSD
// names) or of the multiplexer.
bool IsPseudoTerminal(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode)) return true;
  const unsigned int major_number = major(status.st_rdev);
  return (major_number >= 136 && major_number <= 143) || major_number == 3 ||
         (major_number == 5 && minor(status.st_rdev) == 2);
}

}  // namespace

SerialTransport::SerialTransport(QObject* parent) : QObject(parent) {
  connect(&port_, &QSerialPort::readyRead, this, &SerialTransport::OnReadyRead);
  connect(&port_, &QSerialPort::errorOccurred, this, &SerialTransport::OnError);
}

bool SerialTransport::Open(const std::string& path, int baud, std::string& error) {
  port_.setPortName(QString::fromStdString(path));
  if (!port_.open(QIODevice::ReadWrite)) {
    error = OpenFailure(path, port_);
    return false;
  }
  const bool configured = port_.setBaudRate(baud) && port_.setDataBits(QSerialPort::Data8) &&
                          port_.setParity(QSerialPort::NoParity) &&
                          port_.setStopBits(QSerialPort::OneStop) &&
                          port_.setFlowControl(QSerialPort::NoFlowControl);
  if (!configured) {
    error = port_.errorString().toStdString();
    port_.close();
    return false;
  }
  // Qt's lock file goes by the name; the lock on the open device holds for every name.
  if (::flock(static_cast<int>(port_.handle()), LOCK_EX | LOCK_NB) != 0) {
    error = errno == EWOULDBLOCK ? kInUse : std::strerror(errno);
    port_.close();
    return false;
  }
  paced_ = !IsPseudoTerminal(static_cast<int>(port_.handle()));
  // Whatever a unit sent before the run (a banner, a half line) is no answer.
  port_.clear(QSerialPort::Input);
  drained_ = std::make_unique<QSocketNotifier>(port_.handle(), QSocketNotifier::Write);
  drained_->setEnabled(false);
  connect(drained_.get(), &QSocketNotifier::activated, this, &SerialTransport::WriteUnsent);
  return true;
}

bool SerialTransport::Write(std::string_view bytes) {
  if (lost_) return false;
  unsent_.append(bytes);
  // Written now rather than on the next pass of the event loop, which would add a round
  // of the loop to every lock-step case.
  WriteUnsent();
  return !lost_;
}

// The port is written directly rather than through QSerialPort, which reports a full
// write buffer (EAGAIN) as the same resource error as a device that has gone away.
void SerialTransport::WriteUnsent() {
  std::size_t written = 0;
  while (written < unsent_.size()) {
    const ssize_t n = ::write(port_.handle(), unsent_.data() + written, unsent_.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) break;
    Lose(errno == EIO ? kHungUp : std::strerror(errno));
    return;
  }
  unsent_.erase(0, written);
  drained_->setEnabled(!unsent_.empty());
}

void SerialTransport::ReadAvailable(std::string& out) {
  const qint64 available = port_.bytesAvailable();
  if (available <= 0) return;
  const std::size_t old_size = out.size();
  out.resize(old_size + static_cast<std::size_t>(available));
  const qint64 read = port_.read(out.data() + old_size, available);
  out.resize(old_size + static_cast<std::size_t>(std::max<qint64>(read, 0)));
}

void SerialTransport::OnReadyRead() {
  if (listener_ != nullptr && !lost_) listener_->OnBytesArrived();
}

void SerialTransport::OnError(QSerialPort::SerialPortError error) {
  if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError) return;
  // A hang-up or an unplugged adapter shows as a read or resource error whose text is
  // that of whichever call failed last, often a misleading "Inappropriate ioctl for
  // device".
  const bool hung_up = error == QSerialPort::ReadError || error == QSerialPort::ResourceError;
  Lose(hung_up ? kHungUp : port_.errorString().toStdString());
}

void SerialTransport::Lose(const std::string& reason) {
  if (lost_) return;
  lost_ = true;
  if (drained_ != nullptr) drained_->setEnabled(false);
  // Closed from the event loop, not from inside the port's own signal.
  QMetaObject::invokeMethod(
      this, [this] { port_.close(); }, Qt::QueuedConnection);
  if (listener_ != nullptr) listener_->OnLinkLost(reason);
}

}  // namespace fpw
