#include "check/link/LinkSession.h"

#include <algorithm>
#include <utility>

namespace fpw {
namespace {

using Clock = LinkSession::Clock;

// Answers slower than this are taken for a stalled unit, not for its latency.
constexpr Clock::duration kLongestLatency = std::chrono::seconds(60);

std::string Milliseconds(Clock::duration duration) {
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()) +
         " ms";
}

}  // namespace

void LinkSession::Counts::Add(const Counts& other) {
  resyncs += other.resyncs;
  reruns += other.reruns;
  extra_lines += other.extra_lines;
  for (std::size_t i = 0; i < reruns_by.size(); ++i) reruns_by[i] += other.reruns_by[i];
  for (std::size_t i = 0; i < silent_by.size(); ++i) silent_by[i] += other.silent_by[i];
}

LinkSession::LinkSession(Host& host, const CaseJudge& judge, std::string port, Settings settings)
    : host_(host), judge_(judge), port_(std::move(port)), settings_(std::move(settings)) {
  settings_.in_flight = std::max(settings_.in_flight, 1);
  settings_.tries = std::max(settings_.tries, 2);
}

Clock::duration LinkSession::SettleTime() const {
  return std::max(settings_.timeout, slowest_ + slowest_ / 4);
}

void LinkSession::Send(const Rerun& rerun, Clock::time_point now, std::string& batch) {
  const NumberedCase& numbered = rerun.numbered;
  Open open{numbered,
            rerun.tries + 1,
            rerun.strikes,
            now,
            rerun.tries == 0 ? now : rerun.first_sent_at,
            settings_.dialect.format.Line(numbered.test_case,
                                          numbered.rounding.value_or(judge_.rounding()),
                                          numbered.number),
            std::nullopt,
            std::nullopt,
            false,
            false};
  open.expected = judge_.Expected(numbered);
  batch += open.line;
  batch += settings_.line_end;
  shortest_line_ = std::min(shortest_line_, open.line.size());
  if (open.expected) ++expected_counts_[CountSlot(*open.expected)];
  open_.push_back(std::move(open));
  last_send_ = now;
}

void LinkSession::Send(Clock::time_point now, bool may_go_careful) {
  // A Pump comes after a read: no more of its lines are to come.
  if (may_go_careful) sent_in_read_ = 0;
  if (phase_ != Phase::kStreaming || !failure_.empty()) return;
  const std::size_t open_before = open_.size();
  const auto window = static_cast<std::size_t>(settings_.in_flight);
  const auto waiting = [this] { return open_.size() - first_waiting_; };
  std::string batch;
  while (!reruns_.empty()) {
    const Rerun& rerun = reruns_.front();
    if (rerun.strikes + 1 >= settings_.tries) {
      // The last try goes alone onto a quiet line.
      if (!may_go_careful || !open_.empty() || !batch.empty()) break;
      phase_ = Phase::kCareful;
      careful_result_.reset();
      careful_line_.clear();
      careful_spoiled_ = false;
      settle_started_ = now;
      Send(rerun, now, batch);
      reruns_.pop_front();
      break;
    }
    if (waiting() >= window) break;
    Send(rerun, now, batch);
    reruns_.pop_front();
  }
  // New cases wait until every case to run again has been sent.
  while (reruns_.empty() && phase_ == Phase::kStreaming && !exhausted_ && waiting() < window &&
         held_ < hold_limit_) {
    const auto next = host_.NextCase();
    if (!next) {
      exhausted_ = true;
      break;
    }
    Send(Rerun{*next, 0, 0, now}, now, batch);
  }
  if (!may_go_careful) sent_in_read_ += open_.size() - open_before;
  if (!batch.empty()) host_.Send(batch);
}

void LinkSession::OnLine(std::string_view line, Clock::time_point now) {
  last_line_ = now;
  if (!failure_.empty()) return;
  const auto is_echo = [this](std::string_view text) {
    // Most lines, answers among them, are shorter than any case line.
    if (text.size() < shortest_line_) return false;
    // A case sent while this line's read is taken in cannot have been echoed in it.
    const std::size_t sent_before = open_.size() - sent_in_read_;
    if (first_waiting_ >= sent_before) return false;
    return std::any_of(open_.begin() + static_cast<std::ptrdiff_t>(first_waiting_),
                       open_.begin() + static_cast<std::ptrdiff_t>(sent_before),
                       [&](const Open& open) { return HoldsIgnoringCase(text, open.line); });
  };
  const LineMeaning meaning = settings_.dialect.answers.Read(line, is_echo);
  if (meaning.kind == LineMeaning::Kind::kSkip) return;
  if (meaning.number && (phase_ == Phase::kStreaming || phase_ == Phase::kStopping)) {
    TakeNumberedLine(line, meaning, now);
    return;
  }
  switch (phase_) {
    case Phase::kSettling:
      // A straggler: any answer still to come is at least this late.
      if (meaning.kind == LineMeaning::Kind::kPattern) {
        slowest_ = std::max(slowest_, std::min(now - last_send_, kLongestLatency));
      }
      return;
    case Phase::kCareful:
      // An answer that names another case is a late one of that case, not this one's.
      if (meaning.number && *meaning.number != open_.front().numbered.number) return;
      TakeCarefulLine(line, meaning, now);
      return;
    case Phase::kStreaming:
    case Phase::kStopping:
      TakeLine(line, meaning, now);
      return;
  }
}

void LinkSession::TakeLine(std::string_view line, const LineMeaning& read, Clock::time_point now) {
  if (AllAnswered()) {
    ++counts_.extra_lines;
    // The doubt falls on the first case held by order alone, if there is one.
    const auto held = std::find_if(open_.begin(), open_.end(),
                                   [](const Open& open) { return !open.decided; });
    OutOfStep(RerunReason::kExtraLine, now,
              held == open_.end() ? std::nullopt
                                  : std::optional<std::size_t>(held - open_.begin()));
    return;
  }
  Open& own = open_[first_waiting_];
  const Operation operation = own.numbered.test_case.operation;
  const LineMeaning meaning = CaseJudge::ForCase(operation, read);
  if (meaning.kind == LineMeaning::Kind::kGarbled) {
    OutOfStep(RerunReason::kGarbled, now, first_waiting_);
    return;
  }
  const bool fits = own.expected && judge_.Accepts(operation, *own.expected, meaning.pattern);
  const std::optional<Clock::time_point> other = NeighbourFitting(meaning.pattern);
  const bool doubtful = !fits && other.has_value();
  // A value many cases share (a NaN, a zero, an infinity) may fit a neighbour by chance:
  // its case is run again all the same, but only distinctive lines show a shift.
  const bool shift_shown = doubtful && judge_.Distinctive(operation, meaning.pattern);
  if (shift_shown) {
    // Most likely a late answer, which took up to as long as since that case was first
    // sent; a case sent long ago and often says little, hence the bound.
    slowest_ = std::max(slowest_, std::min(now - *other, 2 * settings_.timeout));
    if (last_doubtful_) {
      // Two such lines in a row: the stream has shifted. The doubt fell on the first of
      // them already.
      OutOfStep(RerunReason::kOtherAnswer, now, std::nullopt);
      return;
    }
  }
  if (!doubtful || shift_shown) last_doubtful_ = shift_shown;
  if (fits) {
    // A unit answers in order, so an answer takes at least as long as since the last one.
    const auto latency = now - std::max(own.sent_at, last_taken_);
    slowest_ = std::max(slowest_, std::min(latency, kLongestLatency));
  }
  last_taken_ = now;
  own.result = judge_.Judge(own.numbered, UnitAnswer{line, meaning}, port_);
  // A value many cases share fits its own case by chance as often as after a lost line,
  // so it is held like a wrong answer until order and count prove it. So is a line that
  // fits another case as well as its own, as cases in flight that share a result do: it
  // may be a repeat of the answer before, or after lost lines a later case's answer.
  own.decided = fits && !other && judge_.Distinctive(operation, meaning.pattern) &&
                !LaterCaseFits(meaning.pattern);
  if (doubtful) {
    // Perhaps a wrong answer that happens to be another case's, perhaps a shifted line:
    // the case is run again either way, and the next line tells whether to stop.
    own.doubtful = true;
    // A wrong answer that happens to equal a neighbour's is common enough (an infinity,
    // a zero) that the first such doubt costs the case no try.
    if (own.tries > 1) ++own.strikes;
  } else if (!own.decided) {
    ++held_;
  }
  last_given_ = Recent{operation, own.expected, own.first_sent_at};
  ++first_waiting_;
  // A distinctive line in step here shows that the held lines before it were in step too.
  if (own.decided && held_ > 0) {
    DecideHeld();
  } else {
    Emit();
  }
}

bool LinkSession::LaterCaseFits(std::uint32_t got) const {
  // With no ulps allowed a line fits only a case that expects its very pattern, and its
  // own case is one of those counted.
  if (judge_.ulps() == 0 && expected_counts_[CountSlot(got)] <= 1) return false;
  return std::any_of(open_.begin() + static_cast<std::ptrdiff_t>(first_waiting_) + 1, open_.end(),
                     [&](const Open& open) {
                       return open.expected && judge_.Accepts(open.numbered.test_case.operation,
                                                              *open.expected, got);
                     });
}

std::optional<Clock::time_point> LinkSession::NeighbourFitting(std::uint32_t got) const {
  const auto fits = [&](Operation operation, const std::optional<std::uint32_t>& expected) {
    return expected && judge_.Accepts(operation, *expected, got);
  };
  // The line of the case after, when a line went missing before it.
  if (first_waiting_ + 1 < open_.size()) {
    const Open& next = open_[first_waiting_ + 1];
    if (fits(next.numbered.test_case.operation, next.expected)) return next.first_sent_at;
  }
  // A second line for the case before, or the line after an unasked one.
  if (last_given_ && fits(last_given_->operation, last_given_->expected)) {
    return last_given_->first_sent_at;
  }
  return std::nullopt;
}

void LinkSession::TakeCarefulLine(std::string_view line, const LineMeaning& meaning,
                                  Clock::time_point now) {
  // The same line again is this case's answer repeated: nothing else can be answering.
  if (careful_spoiled_ || (careful_result_ && line == careful_line_)) return;
  if (careful_result_) {
    careful_spoiled_ = true;
    careful_result_.reset();
    return;
  }
  Open& own = open_.front();
  slowest_ = std::max(slowest_, std::min(now - own.sent_at, kLongestLatency));
  careful_result_ = judge_.Judge(own.numbered, UnitAnswer{line, meaning}, port_);
  careful_line_ = std::string(line);
}

void LinkSession::EndCareful(Clock::time_point now) {
  Open own = std::move(open_.front());
  ClearOpen();
  if (careful_result_) {
    Finish(std::move(*careful_result_), own.tries);
  } else {
    const auto reason = careful_spoiled_ ? SilenceReason::kManyLines : SilenceReason::kNoLine;
    ++counts_.silent_by[static_cast<std::size_t>(reason)];
    Finish(judge_.Judge(own.numbered, std::nullopt, port_), own.tries);
  }
  careful_result_.reset();
  careful_spoiled_ = false;
  if (stop_requested_) {
    phase_ = Phase::kStopping;
    stop_started_ = now;
    return;
  }
  phase_ = Phase::kStreaming;
  Pump(now);
}

void LinkSession::OutOfStep(RerunReason reason, Clock::time_point now,
                            std::optional<std::size_t> culprit) {
  ++counts_.resyncs;
  if (culprit) ++open_[*culprit].strikes;
  std::deque<Rerun> again;
  for (Open& open : open_) {
    if (open.decided) {
      Finish(std::move(*open.result), open.tries);
    } else {
      again.push_back({open.numbered, open.tries, open.strikes, open.first_sent_at});
    }
  }
  ClearOpen();
  // The held cases go again with no proof: on a line that loses lines, fewer are held
  // before the next count, so that some batches get through whole.
  if (held_ > 0) hold_limit_ = std::max<std::size_t>(1, std::min(hold_limit_, held_) / 2);
  held_ = 0;
  last_doubtful_ = false;
  last_given_.reset();
  if (phase_ == Phase::kStopping) {
    // Nothing more is sent: the doubtful cases stay unfinished.
    reruns_.insert(reruns_.begin(), again.begin(), again.end());
    return;
  }
  counts_.reruns += again.size();
  counts_.reruns_by[static_cast<std::size_t>(reason)] += again.size();
  reruns_.insert(reruns_.begin(), again.begin(), again.end());
  phase_ = Phase::kSettling;
  settle_started_ = now;
}

void LinkSession::DecideHeld() {
  for (Open& open : open_) {
    if (open.result && !open.doubtful) open.decided = true;
  }
  if (held_ > 0) hold_limit_ = std::min(kMaxHeld, 2 * hold_limit_);
  held_ = 0;
  Emit();
}

void LinkSession::Emit() {
  while (!open_.empty() && (open_.front().decided || open_.front().doubtful)) {
    Open& front = open_.front();
    if (front.doubtful) {
      reruns_.push_back({front.numbered, front.tries, front.strikes, front.first_sent_at});
      ++counts_.reruns;
      ++counts_.reruns_by[static_cast<std::size_t>(RerunReason::kOtherAnswer)];
    } else {
      Finish(std::move(*front.result), front.tries);
    }
    if (front.expected) --expected_counts_[CountSlot(*front.expected)];
    open_.pop_front();
    --first_waiting_;
  }
}

void LinkSession::ClearOpen() {
  open_.clear();
  first_waiting_ = 0;
  sent_in_read_ = 0;
  expected_counts_.fill(0);
}

void LinkSession::Finish(CaseResult result, int tries) {
  result.tries = tries;
  host_.Finish(std::move(result));
}

bool LinkSession::SyncDue() const {
  if (!AllAnswered() || held_ == 0) return false;
  return exhausted_ || held_ >= hold_limit_ || !reruns_.empty() || phase_ == Phase::kStopping;
}

void LinkSession::TakeNumberedLine(std::string_view line, const LineMeaning& meaning,
                                   Clock::time_point now) {
  const auto named = std::find_if(
      open_.begin() + static_cast<std::ptrdiff_t>(first_waiting_), open_.end(),
      [&](const Open& open) { return !open.result && open.numbered.number == *meaning.number; });
  if (named == open_.end()) {
    ++counts_.extra_lines;
    return;
  }
  last_taken_ = now;
  named->result = judge_.Judge(named->numbered, UnitAnswer{line, meaning}, port_);
  named->decided = true;
  // The cases before the first one still waiting keep their order.
  while (first_waiting_ < open_.size() && open_[first_waiting_].result) ++first_waiting_;
  Emit();
}

bool LinkSession::QuietSince(Clock::time_point since, Clock::time_point now) const {
  return now - std::max(since, last_line_) >= SettleTime();
}

void LinkSession::OnTimer(Clock::time_point now) {
  const auto deadline = Deadline();
  if (!deadline || now < *deadline) return;
  switch (phase_) {
    case Phase::kSettling:
      if (QuietSince(settle_started_, now)) {
        phase_ = Phase::kStreaming;
        Pump(now);
      } else {
        GiveUp(now);
      }
      return;
    case Phase::kCareful:
      if (!careful_result_ && !careful_spoiled_) {
        EndCareful(now);  // no line at all
      } else if (QuietSince(settle_started_, now)) {
        EndCareful(now);
      } else {
        GiveUp(now);
      }
      return;
    case Phase::kStreaming:
      if (!AllAnswered()) {
        OutOfStep(RerunReason::kTimeout, now, first_waiting_);
      } else if (SyncDue()) {
        DecideHeld();
        Pump(now);
      }
      return;
    case Phase::kStopping:
      if (AllAnswered() && now - last_line_ >= SettleTime()) {
        DecideHeld();
      } else {
        // The bounded wait is over: what has no clean answer stays unfinished.
        OutOfStep(RerunReason::kTimeout, now, std::nullopt);
      }
      return;
  }
}

std::optional<Clock::time_point> LinkSession::Deadline() const {
  if (!failure_.empty()) return std::nullopt;
  const auto settle = SettleTime();
  const auto give_up = settle_started_ + kQuietLimit * settle;
  switch (phase_) {
    case Phase::kSettling:
      return std::min(std::max(last_line_, settle_started_) + settle, give_up);
    case Phase::kCareful:
      if (!careful_result_ && !careful_spoiled_) {
        return open_.front().sent_at + kCarefulWait * settle;
      }
      return std::min(std::max(last_line_, settle_started_) + settle, give_up);
    case Phase::kStreaming:
    case Phase::kStopping: {
      std::optional<Clock::time_point> deadline;
      if (!AllAnswered()) {
        deadline = std::max(open_[first_waiting_].sent_at, last_taken_) + settings_.timeout;
      } else if (SyncDue()) {
        deadline = last_line_ + settle;
      }
      if (phase_ == Phase::kStopping && !open_.empty()) {
        deadline = std::min(deadline.value_or(Clock::time_point::max()), stop_started_ + settle);
      }
      return deadline;
    }
  }
  return std::nullopt;
}

void LinkSession::Stop(Clock::time_point now) {
  if (phase_ == Phase::kCareful) {
    stop_requested_ = true;
    return;
  }
  if (phase_ == Phase::kStopping) return;
  phase_ = Phase::kStopping;
  stop_started_ = now;
}

bool LinkSession::Done() const {
  if (!failure_.empty()) return true;
  if (!open_.empty()) return false;
  if (phase_ == Phase::kStopping) return true;
  return phase_ == Phase::kStreaming && exhausted_ && reruns_.empty();
}

std::uint64_t LinkSession::Unfinished() const { return open_.size() + reruns_.size(); }

void LinkSession::GiveUp(Clock::time_point now) {
  failure_ = "the line was never quiet for " + Milliseconds(SettleTime()) + " in " +
             Milliseconds(now - settle_started_) + ", so no answer can be told from noise";
  std::deque<Rerun> unfinished;
  for (Open& open : open_) {
    if (open.decided) {
      Finish(std::move(*open.result), open.tries);
    } else {
      unfinished.push_back({open.numbered, open.tries, open.strikes, open.first_sent_at});
    }
  }
  ClearOpen();
  reruns_.insert(reruns_.begin(), unfinished.begin(), unfinished.end());
}

}  // namespace fpw
