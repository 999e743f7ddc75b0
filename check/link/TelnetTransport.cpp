/*
 * Bytes pass through libtelnet both ways, and its results come back through OnEvent. Write hands
 * bytes to telnet_send, whose encoded output returns as a send event and goes to stream_.
 * OnBytesArrived feeds the decoder, whose data events gather in decoded_ until ReadAvailable takes
 * them. libtelnet calls OnEvent before its own calls return, so decoded_ and write_failed_ are up
 * to date right after each of them.
 */
#include "check/link/TelnetTransport.h"

#include <libtelnet.h>

#include <array>

namespace fpw {
namespace {

// RFC 2217's option and the commands of its subnegotiation that a client sends.
constexpr unsigned char kComPortOption = 44;
constexpr unsigned char kSetBaudRate = 1;
constexpr unsigned char kSetDataSize = 2;
constexpr unsigned char kSetParity = 3;
constexpr unsigned char kSetStopSize = 4;
constexpr unsigned char kParityNone = 1;
constexpr unsigned char kOneStopBit = 1;

// What this end agrees to: binary data both ways, no go-aheads, the COM-PORT option
// from this end; anything else, such as the server's ECHO, is refused.
constexpr telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {kComPortOption, TELNET_WILL, TELNET_DONT},
    {-1, 0, 0},
};

}  // namespace

TelnetTransport::TelnetTransport(std::unique_ptr<TcpTransport> stream, bool com_port, int baud,
                                 QObject* parent)
    : QObject(parent), stream_(std::move(stream)), com_port_(com_port), baud_(baud) {
  // The decoder has to exist before the stream can report bytes to it. The negotiations below
  // write to the stream at once, so it must already be connected: a failed write here sets
  // write_failed_ for good.
  telnet_ = telnet_init(kOptions, &TelnetTransport::OnEvent, 0, this);
  stream_->SetListener(this);
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_BINARY);
  telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_BINARY);
  telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_SGA);
  if (com_port_) telnet_negotiate(telnet_, TELNET_WILL, kComPortOption);
}

TelnetTransport::~TelnetTransport() {
  // stream_ is destroyed after this body, later than telnet_; with no listener it cannot feed a
  // freed decoder.
  stream_->SetListener(nullptr);
  telnet_free(telnet_);
}

bool TelnetTransport::Write(std::string_view bytes) {
  telnet_send(telnet_, bytes.data(), bytes.size());
  // Set by OnEvent during telnet_send and not cleared again, so after one failed write each later
  // call returns false too.
  return !write_failed_;
}

void TelnetTransport::ReadAvailable(std::string& out) {
  out += decoded_;
  decoded_.clear();
}

void TelnetTransport::OnBytesArrived() {
  raw_.clear();
  stream_->ReadAvailable(raw_);
  telnet_recv(telnet_, raw_.data(), raw_.size());
  // A read that held only telnet commands leaves nothing decoded, and the listener is not woken
  // for it.
  if (!decoded_.empty() && listener_ != nullptr) listener_->OnBytesArrived();
}

void TelnetTransport::OnLinkLost(const std::string& reason) {
  if (listener_ != nullptr) listener_->OnLinkLost(reason);
}

void TelnetTransport::SendComPortSettings() {
  const auto baud = static_cast<std::uint32_t>(baud_);
  // The rate follows the command byte as four bytes, highest first: 115200 is 0x0001C200 and goes
  // out as 01 00 01 C2 00.
  const std::array<char, 5> rate = {static_cast<char>(kSetBaudRate), static_cast<char>(baud >> 24),
                                    static_cast<char>(baud >> 16), static_cast<char>(baud >> 8),
                                    static_cast<char>(baud)};
  telnet_subnegotiation(telnet_, kComPortOption, rate.data(), rate.size());
  for (const auto& [command, value] :
       {std::pair{kSetDataSize, static_cast<unsigned char>(8)}, std::pair{kSetParity, kParityNone},
        std::pair{kSetStopSize, kOneStopBit}}) {
    const std::array<char, 2> setting = {static_cast<char>(command), static_cast<char>(value)};
    telnet_subnegotiation(telnet_, kComPortOption, setting.data(), setting.size());
  }
}

void TelnetTransport::OnEvent(telnet_t*, telnet_event_t* event, void* self) {
  auto& transport = *static_cast<TelnetTransport*>(self);
  switch (event->type) {
    case TELNET_EV_DATA:
      transport.decoded_.append(event->data.buffer, event->data.size);
      break;
    case TELNET_EV_SEND:
      if (!transport.stream_->Write(std::string_view(event->data.buffer, event->data.size))) {
        transport.write_failed_ = true;
      }
      break;
    case TELNET_EV_DO:
      // DO is the server's consent to the option, so the settings wait for it. The com_port_ test
      // keeps them back when a server asks for the option unprompted.
      if (transport.com_port_ && event->neg.telopt == kComPortOption) {
        transport.SendComPortSettings();
      }
      break;
    case TELNET_EV_ERROR:
      // A protocol error ends the link for the listener like a closed stream does; libtelnet's
      // warnings fall to the default case and change nothing.
      transport.OnLinkLost(std::string("telnet: ") + event->error.msg);
      break;
    default:
      break;
  }
}

}  // namespace fpw
