#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "check/link/CaseJudge.h"
#include "check/link/LineProtocol.h"
#include "check/link/UnitDialect.h"
#include "core/CaseResult.h"

namespace fpw {

// The conversation with one unit, as a state machine without a clock or a port of its
// own: the driver feeds it lines and timer expiries, and it asks its host for cases,
// sends bytes and hands over finished rows.
//
// Which answer belongs to which case, in lock-step (in-flight 1) and pipelined runs alike:
//   1. A unit answers its cases in the order it received them, one line each. A line is
//      given to the oldest sent case that has no line yet, and to no other.
//   2. A distinctive line (see 3) that fits its own case (the expected pattern, or within
//      the allowed ulps), and fits neither a later case in flight nor the case given the
//      line before, decides that case at once.
//   3. A line that does not fit its own case but fits a neighbour (the case after it, or
//      the one given the line before) is doubtful: its case is run again later, and
//      never judged on it. Two such lines in
//      a row show the stream out of step. So does a line that comes when every sent
//      case has its line, a garbled line, and a case that waits longer than the timeout.
//      Every case not yet decided is then run again, but only after the line has been
//      quiet for the settle time: at least the timeout, and longer than the slowest
//      answer seen, so that no late answer can still arrive. NaNs, zeros and
//      infinities of the ieee reading, a comparison's 0 or 1, and the integers that many
//      conversions give (CaseJudge::Distinctive), which many cases share, fit a neighbour
//      by chance too often to show a shift: their cases are run again, and that is all.
//   4. Any other line (a wrong answer that fits no open case, a value many cases share
//      that fits its own case, a line that fits another case as in 2 as well as its own,
//      or any pattern answering a case without an expected pattern) is held for its case
//      by order and count: after a lost line, a 0 or 1 meant for the next comparison
//      fits its own case half the time, and where cases in flight share a result, one's
//      answer fits the other. Held cases are decided by the next line that decides its
//      own case as in 2, or else once every
//      sent case has its line and the line has then stayed quiet for the settle time, so
//      that the count of lines is known to equal the count of cases: at the end of the
//      cases, when the session is stopped, or when kMaxHeld cases are held (fewer after
//      held cases had to go again, so that a line that loses lines still gets whole
//      batches through). Sending goes on meanwhile, so a unit whose answers are all
//      wrong or alike runs as fast as a correct one. (Lines that tell nothing by their
//      content cannot show a second answer that makes up for a dropped one; order and
//      count decide them.)
//   5. Running again costs a try only the case the doubt fell on (the one that timed
//      out, or whose line did not fit it); the others swept up with it are sent again
//      as they were. A case doubted on all but its last try is sent alone onto a quiet
//      line, and its answer is the one line (or the one line repeated) that comes
//      within kCarefulWait settle times and is then followed by quiet. A case that gets
//      no clean answer even so ends no-answer.
//   6. A line that is never quiet for the settle time within kQuietLimit settle times
//      ends the session with the reason.
//   7. An answer that names its case by number goes to that case alone and decides it;
//      a number that names no case waiting is a line beyond one per case.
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

  struct Settings {
    int in_flight = 1;
    Clock::duration timeout = std::chrono::seconds(1);
    std::string line_end = "\r";
    int tries = 3;  // the careful try of a case doubted on every try before it
    UnitDialect dialect;  // the unit's case lines and answers
  };

  // Why cases were run again.
  enum class RerunReason {
    kTimeout,       // a case waited longer than the timeout
    kExtraLine,     // a line beyond one per case
    kGarbled,       // a line without a pattern, possibly not an answer at all
    kOtherAnswer,   // a line that fits another case than its own
    kCount,
  };

  // Why a case ended no-answer after its tries.
  enum class SilenceReason {
    kNoLine,      // no line within the settle time, even alone on a quiet line
    kManyLines,   // more than one line, even alone on a quiet line
    kCount,
  };

  struct Counts {
    std::uint64_t resyncs = 0;      // times the stream was found out of step
    std::uint64_t reruns = 0;       // cases sent again
    std::uint64_t extra_lines = 0;  // lines that came when no case was waiting
    std::array<std::uint64_t, static_cast<std::size_t>(RerunReason::kCount)> reruns_by{};
    std::array<std::uint64_t, static_cast<std::size_t>(SilenceReason::kCount)> silent_by{};

    // Adds the counts of another session, as a run of several ports or sessions does.
    void Add(const Counts& other);
  };

  // The most cases held at once.
  static constexpr std::size_t kMaxHeld = std::size_t{1} << 16;
  // How many settle times the session waits for a quiet line before it gives up.
  static constexpr int kQuietLimit = 10;
  // How many settle times a careful try waits for its answer.
  static constexpr int kCarefulWait = 2;

  LinkSession(Host& host, const CaseJudge& judge, std::string port, Settings settings);

  // Sends what the window allows; call once to start.
  void Pump(Clock::time_point now) { Send(now, /*may_go_careful=*/true); }
  // As Pump, between the lines of one read, so that the unit has cases to work on while
  // the rest of the read is judged. Only for a read whose lines all go to cases sent
  // before it (MayRefillDuring): a line read before a case was sent is never its answer.
  // Nor is it looked for as an echo in that read. A last try, which must go alone onto a
  // quiet line, waits for the Pump after the read.
  void Refill(Clock::time_point now) { Send(now, /*may_go_careful=*/false); }
  // Whether a read of at most `lines` lines may be refilled while it is taken in: there
  // are at least as many cases awaiting a line, and no line names its case by number.
  bool MayRefillDuring(std::size_t lines) const {
    return !settings_.dialect.answers.GivesNumber() && lines <= open_.size() - first_waiting_;
  }
  void OnLine(std::string_view line, Clock::time_point now);
  // Call at or after Deadline().
  void OnTimer(Clock::time_point now);
  // When OnTimer is next due; nothing while no timer is needed.
  std::optional<Clock::time_point> Deadline() const;

  // Sends nothing more, not even cases waiting to run again; the cases in flight are
  // still awaited for one settle time.
  void Stop(Clock::time_point now);
  bool Done() const;
  // Why the session gave up on the unit; empty while it has not.
  const std::string& failure() const { return failure_; }
  // Cases taken from the host that have no row: in flight when the link was lost or the
  // session stopped, or waiting to run again then.
  std::uint64_t Unfinished() const;
  const Counts& counts() const { return counts_; }
  // The quiet that settles the line: the timeout, or longer after slow answers.
  Clock::duration SettleTime() const;

 private:
  enum class Phase {
    kStreaming,  // sending within the window; lines taken in order
    kSettling,   // out of step: nothing is sent until the line has been quiet
    kCareful,    // one case alone on the line, on its last try
    kStopping,   // nothing more is sent; the cases in flight are awaited
  };

  struct Open {
    NumberedCase numbered;
    int tries = 1;    // sent so far
    int strikes = 0;  // tries on which the doubt fell on this case
    Clock::time_point sent_at;
    Clock::time_point first_sent_at;
    std::string line;                       // as sent, without its end
    std::optional<std::uint32_t> expected;  // the result its answer is judged against
    std::optional<CaseResult> result;  // its line, judged; nothing while it awaits one
    bool decided = false;              // the line fits the case
    bool doubtful = false;             // the line fits another case: to run again
  };

  struct Rerun {
    NumberedCase numbered;
    int tries = 0;  // sent so far
    int strikes = 0;
    Clock::time_point first_sent_at;
  };

  struct Recent {
    Operation operation;
    std::optional<std::uint32_t> expected;
    Clock::time_point first_sent_at;
  };

  void Send(Clock::time_point now, bool may_go_careful);
  void Send(const Rerun& rerun, Clock::time_point now, std::string& batch);
  void TakeLine(std::string_view line, const LineMeaning& meaning, Clock::time_point now);
  void TakeNumberedLine(std::string_view line, const LineMeaning& meaning, Clock::time_point now);
  void TakeCarefulLine(std::string_view line, const LineMeaning& meaning, Clock::time_point now);
  void EndCareful(Clock::time_point now);
  // When `got`, a line for the oldest waiting case, fits a neighbour instead, as a line
  // shifted by one does: the case after it or the one last given a line. That case's
  // first send, or nothing.
  std::optional<Clock::time_point> NeighbourFitting(std::uint32_t got) const;
  // Whether `got` fits a case sent after the oldest waiting one.
  bool LaterCaseFits(std::uint32_t got) const;
  // `culprit` indexes open_: the case the doubt falls on, if any.
  void OutOfStep(RerunReason reason, Clock::time_point now, std::optional<std::size_t> culprit);
  void DecideHeld();
  // Empties open_, as when every case in it has been finished or is to run again.
  void ClearOpen();
  void Emit();
  void Finish(CaseResult result, int tries);
  void GiveUp(Clock::time_point now);
  bool AllAnswered() const { return first_waiting_ == open_.size(); }
  bool SyncDue() const;
  // The line has been quiet for the settle time since `since` and since its last line.
  bool QuietSince(Clock::time_point since, Clock::time_point now) const;

  Host& host_;
  const CaseJudge& judge_;
  std::string port_;
  Settings settings_;

  Phase phase_ = Phase::kStreaming;
  std::deque<Open> open_;           // sent and not yet finished, oldest first
  std::size_t shortest_line_ = SIZE_MAX;  // of the case lines sent, without their ends
  // The cases in open_ that expect each pattern, counted by a hash of it, so that a line
  // seldom needs a scan of every case to show that it fits only its own.
  std::array<std::uint32_t, 4096> expected_counts_{};
  static std::size_t CountSlot(std::uint32_t pattern) { return (pattern * 2654435761u) >> 20; }
  std::size_t first_waiting_ = 0;   // open_[first_waiting_...] have no line yet
  // The last cases in open_, sent by Refill while the current read is taken in.
  std::size_t sent_in_read_ = 0;
  std::size_t held_ = 0;            // open cases with a line that is not decided
  // Held cases this many stop the sending until they are decided: kMaxHeld, halved each
  // time held cases had to go again, doubled each time they were decided.
  std::size_t hold_limit_ = kMaxHeld;
  bool last_doubtful_ = false;      // the last distinctive line taken was doubtful
  std::deque<Rerun> reruns_;        // to send again, oldest first
  std::optional<Recent> last_given_;  // the case last given a line
  bool exhausted_ = false;

  Clock::time_point last_line_{};
  Clock::time_point last_taken_{};  // when the last line was given to its case
  Clock::time_point last_send_{};
  Clock::time_point settle_started_{};
  Clock::time_point stop_started_{};
  Clock::duration slowest_{};
  // The careful try's one line, when it has come.
  std::optional<CaseResult> careful_result_;
  std::string careful_line_;
  bool careful_spoiled_ = false;
  bool stop_requested_ = false;  // during a careful try, which ends first
  std::string failure_;
  Counts counts_;
};

}  // namespace fpw
