#include "check/link/LinkSession.h"

#include <algorithm>
#include <utility>

namespace fpw {

LinkSession::LinkSession(Host& host, const CaseJudge& judge, std::string port, int in_flight,
                         Clock::duration timeout, std::string_view line_end)
    : host_(host),
      judge_(judge),
      port_(std::move(port)),
      in_flight_(std::max(in_flight, 1)),
      timeout_(timeout),
      line_end_(line_end) {}

void LinkSession::SendCase(const NumberedCase& numbered, Clock::time_point now,
                           std::string& batch) {
  batch += FormatCaseLine(numbered.test_case);
  batch += line_end_;
  sent_.push_back({numbered, judge_.Expected(numbered), now});
}

void LinkSession::Pump(Clock::time_point now) {
  if (stopped_ || draining_) return;
  std::string batch;
  if (rerunning_ || !reruns_.empty()) {
    if (!sent_.empty()) return;
    rerunning_ = !reruns_.empty();
    if (rerunning_) {
      SendCase(reruns_.front(), now, batch);
      reruns_.pop_front();
      host_.Send(batch);
      return;
    }
  }
  const auto window = static_cast<std::size_t>(in_flight_);
  while (!exhausted_ && sent_.size() + provisional_.size() < window) {
    const auto next = host_.NextCase();
    if (!next) {
      exhausted_ = true;
      break;
    }
    SendCase(*next, now, batch);
  }
  if (!batch.empty()) host_.Send(batch);
}

void LinkSession::OnLine(std::string_view line, Clock::time_point now) {
  last_line_ = now;
  if (draining_) return;
  const auto is_sent = [this](const TestCase& test_case) {
    return std::any_of(sent_.begin(), sent_.end(),
                       [&](const Sent& sent) { return sent.numbered.test_case == test_case; });
  };
  const LineMeaning meaning = ReadLine(line, is_sent);
  if (meaning.kind == LineMeaning::Kind::kSkip) return;
  if (sent_.empty()) {
    // A line beyond one per sent case: the rows not yet settled may hold answers that
    // belong to their neighbours.
    ++counts_.extra_lines;
    if (!provisional_.empty()) Resync(now);
    return;
  }
  const Sent oldest = sent_.front();
  sent_.pop_front();
  last_answer_ = now;
  CaseResult result = judge_.Judge(oldest.numbered, oldest.expected, line, meaning, port_);

  if (LockStep()) {
    Settle(std::move(result));
    // A garbled line may be one of two for the case (a banner, a warning before the
    // answer): the next case waits until the line is quiet, as after a timeout.
    if (meaning.kind == LineMeaning::Kind::kGarbled) {
      draining_ = true;
      return;
    }
  } else if (meaning.kind == LineMeaning::Kind::kGarbled) {
    sent_.push_front(oldest);
    Resync(now);
    return;
  } else {
    // An answer proves the stream in step when it fits its own case and could not have
    // come from any other unsettled case.
    const bool in_step = oldest.expected && judge_.Accepts(*oldest.expected, meaning.pattern) &&
                         !AcceptedByAnotherUnsettled(meaning.pattern);
    if (in_step) {
      SettleProvisional();
      Settle(std::move(result));
    } else {
      provisional_.push_back(std::move(result));
    }
  }
  Pump(now);
}

void LinkSession::OnTimer(Clock::time_point now) {
  const auto deadline = Deadline();
  if (!deadline || now < *deadline) return;
  if (draining_) {
    draining_ = false;
    Pump(now);
    return;
  }
  if (sent_.empty()) {
    // Every sent case has had its line and none came after: one line each, in order.
    SettleProvisional();
    Pump(now);
    return;
  }
  if (LockStep()) {
    const Sent oldest = sent_.front();
    sent_.pop_front();
    Settle(judge_.Judge(oldest.numbered, oldest.expected, std::nullopt, {}, port_));
    draining_ = true;
    last_line_ = now;
    return;
  }
  Resync(now);
}

std::optional<LinkSession::Clock::time_point> LinkSession::Deadline() const {
  if (draining_) return last_line_ + timeout_;
  if (sent_.empty()) {
    if (provisional_.empty()) return std::nullopt;
    return last_line_ + timeout_;
  }
  if (LockStep()) return sent_.front().sent_at + timeout_;
  return std::max(sent_.front().sent_at, last_answer_) + timeout_;
}

void LinkSession::Stop() { stopped_ = true; }

bool LinkSession::Done() const {
  if (!sent_.empty() || !provisional_.empty()) return false;
  return stopped_ || (exhausted_ && reruns_.empty() && !rerunning_);
}

std::uint64_t LinkSession::Unfinished() const {
  return sent_.size() + provisional_.size() + reruns_.size();
}

void LinkSession::Settle(CaseResult result) { host_.Finish(std::move(result)); }

void LinkSession::SettleProvisional() {
  for (auto& result : provisional_) Settle(std::move(result));
  provisional_.clear();
}

bool LinkSession::AcceptedByAnotherUnsettled(std::uint32_t got) const {
  const auto accepts = [&](const std::optional<std::uint32_t>& expected) {
    return expected && judge_.Accepts(*expected, got);
  };
  return std::any_of(sent_.begin(), sent_.end(),
                     [&](const Sent& sent) { return accepts(sent.expected); }) ||
         std::any_of(provisional_.begin(), provisional_.end(),
                     [&](const CaseResult& result) { return accepts(result.expected); });
}

void LinkSession::Resync(Clock::time_point now) {
  ++counts_.resyncs;
  std::deque<NumberedCase> uncertain;
  // A case run again is judged against the pattern it had the first time.
  for (const auto& result : provisional_) {
    uncertain.push_back({result.number, result.test_case, true, result.expected});
  }
  for (const auto& sent : sent_) uncertain.push_back(sent.numbered);
  counts_.reruns += uncertain.size();
  reruns_.insert(reruns_.begin(), uncertain.begin(), uncertain.end());
  provisional_.clear();
  sent_.clear();
  draining_ = true;
  last_line_ = now;
}

}  // namespace fpw
