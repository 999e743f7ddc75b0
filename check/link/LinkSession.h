#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/link/CaseJudge.h"
#include "check/link/LineProtocol.h"
#include "core/CaseResult.h"

namespace fpw {

// The conversation with one unit, as a state machine without a clock or a port of its
// own: the driver feeds it lines and timer expiries, and it asks its host for cases,
// sends bytes and hands over finished rows.
//
// Pipelined (in-flight above 1) the session keeps up to `in_flight` cases sent but not
// yet settled. Each answer goes to the oldest sent case, but only provisionally: a drop
// or an extra line would shift the later answers onto the wrong cases. A provisional row
// is settled when a later answer proves the stream in step (it is accepted for its own
// case and for no other unsettled case), or when every sent case has had its line and
// the line then stays quiet for the timeout. A timeout, a garbled line or a line beyond
// one per case makes all unsettled cases uncertain: the session stops sending, waits
// until the line has been quiet for the timeout, and runs them again one at a time.
// In lock-step every answer settles its case at once; after a timeout or a garbled line
// the session waits for the same quiet before it sends the next case, so a late answer,
// or the answer after a banner, is never taken for the next case's.
class LinkSession {
 public:
  using Clock = std::chrono::steady_clock;

  class Host {
   public:
    virtual ~Host() = default;
    // The next case to send, or nothing when there are no more.
    virtual std::optional<NumberedCase> NextCase() = 0;
    virtual void Send(std::string_view bytes) = 0;
    virtual void Finish(CaseResult result) = 0;
  };

  struct Counts {
    std::uint64_t resyncs = 0;      // times the stream was found out of step
    std::uint64_t reruns = 0;       // cases run again in lock-step
    std::uint64_t extra_lines = 0;  // lines that came when no case was waiting
  };

  LinkSession(Host& host, const CaseJudge& judge, std::string port, int in_flight,
              Clock::duration timeout, std::string_view line_end);

  // Sends what the window allows; call once to start.
  void Pump(Clock::time_point now);
  void OnLine(std::string_view line, Clock::time_point now);
  // Call at or after Deadline().
  void OnTimer(Clock::time_point now);
  // When OnTimer is next due; nothing while no timer is needed.
  std::optional<Clock::time_point> Deadline() const;

  // Sends nothing more, not even cases waiting to run again; the cases in flight are
  // still awaited.
  void Stop();
  bool Done() const;
  // Cases taken from the host that have no row: in flight when the link was lost, or
  // waiting to run again when the session was stopped.
  std::uint64_t Unfinished() const;
  const Counts& counts() const { return counts_; }

 private:
  struct Sent {
    NumberedCase numbered;
    std::optional<std::uint32_t> expected;
    Clock::time_point sent_at;
  };

  bool LockStep() const { return in_flight_ == 1 || rerunning_; }
  void SendCase(const NumberedCase& numbered, Clock::time_point now, std::string& batch);
  void Settle(CaseResult result);
  void SettleProvisional();
  // Whether `got` fits a case other than the oldest: a later one in flight or an
  // earlier one not yet settled.
  bool AcceptedByAnotherUnsettled(std::uint32_t got) const;
  void Resync(Clock::time_point now);

  Host& host_;
  const CaseJudge& judge_;
  std::string port_;
  int in_flight_;
  Clock::duration timeout_;
  std::string line_end_;

  std::deque<Sent> sent_;                 // sent, awaiting a line, oldest first
  std::vector<CaseResult> provisional_;   // answered but not yet settled, in order
  std::deque<NumberedCase> reruns_;       // uncertain, to run again in lock-step
  bool rerunning_ = false;
  bool draining_ = false;
  bool stopped_ = false;
  bool exhausted_ = false;
  Clock::time_point last_line_{};
  Clock::time_point last_answer_{};
  Counts counts_;
};

}  // namespace fpw
