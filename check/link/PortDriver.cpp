#include "check/link/PortDriver.h"

namespace fpw {

PortDriver::PortDriver(Transport& transport, CaseFeed& feed, const CaseJudge& judge,
                       std::string port, LinkSession::Settings settings, QObject* parent)
    : QObject(parent),
      transport_(transport),
      feed_(feed),
      port_(port),
      session_(*this, judge, std::move(port), std::move(settings)) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &PortDriver::OnTimer);
  transport_.SetListener(this);
}

void PortDriver::Start() {
  session_.Pump(LinkSession::Clock::now());
  AfterEvent();
}

void PortDriver::Stop() {
  session_.Stop(LinkSession::Clock::now());
  AfterEvent();
}

void PortDriver::Send(std::string_view bytes) {
  traffic_.bytes_sent += bytes.size();
  // Gathered and written once the event is handled: the cases settled by one read go
  // out in one write, not one write each.
  unsent_.append(bytes);
}

void PortDriver::WriteUnsent() {
  if (unsent_.empty()) return;
  // A failed write is a lost link, which the transport reports on its own.
  transport_.Write(unsent_);
  unsent_.clear();
}

void PortDriver::OnBytesArrived() {
  buffer_.clear();
  transport_.ReadAvailable(buffer_);
  traffic_.bytes_received += buffer_.size();
  const auto now = LinkSession::Clock::now();
  splitter_.Feed(buffer_, [&](std::string_view line) {
    if (!Lost()) session_.OnLine(line, now);
  });
  // Only once every line of the read is in: a line behind an answer may show that the
  // answer was not the case's.
  if (!Lost()) session_.Pump(now);
  AfterEvent();
}

void PortDriver::OnLinkLost(const std::string& reason) {
  lost_reason_ = reason.empty() ? "link lost" : reason;
  AfterEvent();
}

void PortDriver::OnTimer() {
  session_.OnTimer(LinkSession::Clock::now());
  AfterEvent();
}

void PortDriver::AfterEvent() {
  WriteUnsent();
  if (finished_) return;
  if (!session_.failure().empty() && !Lost()) lost_reason_ = session_.failure();
  if (Lost() || session_.Done()) {
    finished_ = true;
    timer_.stop();
    emit Finished();
    return;
  }
  const auto deadline = session_.Deadline();
  if (!deadline) {
    timer_.stop();
    return;
  }
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline -
                                                                 LinkSession::Clock::now());
  timer_.start(std::max(wait, std::chrono::milliseconds(0)));
}

}  // namespace fpw
