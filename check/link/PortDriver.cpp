#include "check/link/PortDriver.h"

#include <algorithm>

namespace fpw {
namespace {

// No fewer than the lines that end in `bytes`: each LF, and each CR not followed by an
// LF.
std::size_t LineEndsIn(std::string_view bytes) {
  std::size_t ends = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
      ++ends;
    }
  }
  return ends;
}

}  // namespace

PortDriver::PortDriver(Transport& transport, CaseFeed& feed, const CaseJudge& judge,
                       std::string port, LinkSession::Settings settings, QObject* parent)
    : QObject(parent),
      transport_(transport),
      feed_(feed),
      port_(port),
      refill_every_(std::max(1, settings.in_flight / 2)),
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
  const bool may_refill = session_.MayRefillDuring(LineEndsIn(buffer_));
  std::size_t lines = 0;
  splitter_.Feed(buffer_, [&](std::string_view line) {
    if (Lost()) return;
    session_.OnLine(line, now, splitter_.LastLineCut());
    // Half a window of answers in, their places are filled at once, so the unit works
    // while the rest of the read is judged.
    if (may_refill && ++lines % refill_every_ == 0) {
      session_.Refill(now);
      WriteUnsent();
    }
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
  const auto wait =
      std::chrono::ceil<std::chrono::milliseconds>(*deadline - LinkSession::Clock::now());
  timer_.start(std::max(wait, std::chrono::milliseconds(0)));
}

}  // namespace fpw
