#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

#include "check/link/LineProtocol.h"
#include "check/link/LinkSession.h"
#include "check/link/Transport.h"

namespace fpw {

// Where the cases of every port come from and where their rows go.
class CaseFeed {
 public:
  virtual ~CaseFeed() = default;
  virtual std::optional<NumberedCase> NextCase() = 0;
  virtual void Finish(CaseResult result) = 0;
};

// Runs one LinkSession on one Transport from the Qt event loop: bytes become lines for
// the session, and a timer fires at the session's deadline.
class PortDriver : public QObject, public Transport::Listener, private LinkSession::Host {
  Q_OBJECT

 public:
  struct Traffic {
    std::uint64_t bytes_sent = 0;
    std::uint64_t bytes_received = 0;
  };

  PortDriver(Transport& transport, CaseFeed& feed, const CaseJudge& judge, std::string port,
             LinkSession::Settings settings, QObject* parent = nullptr);

  void Start();
  void Stop();
  bool Done() const { return session_.Done() && session_.failure().empty(); }
  // The link is gone, or the session gave up on the unit; LostReason() says why.
  bool Lost() const { return !lost_reason_.empty(); }
  const std::string& LostReason() const { return lost_reason_; }
  const std::string& port() const { return port_; }
  const LinkSession& session() const { return session_; }
  const Traffic& traffic() const { return traffic_; }
  void OnBytesArrived() override;
  void OnLinkLost(const std::string& reason) override;

 signals:
  // The session is done or the link is lost.
  void Finished();

 private:
  std::optional<NumberedCase> NextCase() override { return feed_.NextCase(); }
  void Finish(CaseResult result) override { feed_.Finish(std::move(result)); }
  void Send(std::string_view bytes) override;
  void AfterEvent();
  void WriteUnsent();
  void OnTimer();

  Transport& transport_;
  CaseFeed& feed_;
  std::string port_;
  std::size_t refill_every_;  // lines of a read after which freed places are refilled
  LinkSession session_;
  UnitLineSplitter splitter_;
  std::string buffer_;
  std::string unsent_;  // sent by the session during the current event
  QTimer timer_;
  std::string lost_reason_;
  Traffic traffic_;
  bool finished_ = false;
};

}  // namespace fpw
