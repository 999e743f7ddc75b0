#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "check/link/TcpTransport.h"
#include "check/link/Transport.h"

struct telnet_t;
union telnet_event_t;

namespace fpw {

// A unit behind a network serial server that speaks telnet, as a Transport over a TCP
// stream: the telnet commands the server sends (option negotiation, IAC NOP) are taken
// out of the answers, and a 0xFF byte of a case line is sent doubled, as the protocol
// wants; the protocol itself is libtelnet's. With `com_port` (RFC 2217) the server is
// asked to set its serial port to the run's baud rate, 8 data bits, no parity and one
// stop bit, as soon as it agrees to the COM-PORT option.
class TelnetTransport : public QObject, public Transport, private Transport::Listener {
  Q_OBJECT

 public:
  TelnetTransport(std::unique_ptr<TcpTransport> stream, bool com_port, int baud,
                  QObject* parent = nullptr);
  ~TelnetTransport() override;

  void SetListener(Transport::Listener* listener) override { listener_ = listener; }
  bool Write(std::string_view bytes) override;
  void ReadAvailable(std::string& out) override;

 private:
  static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  void OnBytesArrived() override;
  void OnLinkLost(const std::string& reason) override;
  // RFC 2217's SET-BAUDRATE, SET-DATASIZE, SET-PARITY and SET-STOPSIZE.
  void SendComPortSettings();

  std::unique_ptr<TcpTransport> stream_;
  bool com_port_;
  int baud_;
  telnet_t* telnet_ = nullptr;
  Transport::Listener* listener_ = nullptr;
  std::string decoded_;  // data bytes not yet read
  std::string raw_;      // from the stream, for the telnet decoder
  bool write_failed_ = false;
};

}  // namespace fpw
