#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/link/CaseJudge.h"
#include "check/link/LineProtocol.h"
#include "check/link/RecentResults.h"
#include "check/link/UnitDialect.h"
#include "core/model/CaseResult.h"

namespace fpw {

// The conversation with one unit, as a state machine without a clock or a port of its
// own: the driver feeds it lines and timer expiries, and it asks its host for cases,
// sends bytes and hands over finished rows.
//
// Three rules hold for every row, in lock-step (in-flight 1) and pipelined runs alike,
// and against a unit that serves one line at a time as well as one that answers each line
// as it reads it:
//   a. No row holds a line that was not an answer the unit gave to that case.
//   b. A correct unit never gets fail, flags or unstable.
//   c. Every answer the unit gives to a case that the verdict would not pass (a wrong
//      pattern, wrong flags, a garbled line) shows in the report: the row fails, or, where
//      the case's own answers differ between tries, it is unstable.
// They hold wherever the faults of the line and the unit are apart. A lost answer whose
// place another pattern takes (a repeat of the answer before it, or an unasked hex word)
// reads exactly as a wrong answer, and a correct unit can then be blamed: no count or
// content can tell the two apart. Lines that are not patterns (logs, banners, prompts)
// never take an answer's place but where the count shows that an answer is missing.
//
// How a line is placed. Every case line sent is a try, and the unit answers its tries in
// the order it received them, one line each; a try may go unanswered, and a line may come
// twice or unasked.
//   1. A line that fits exactly one case among the tries awaiting a line (its expected
//      pattern, or within the allowed ulps), and tells by itself which case it answers
//      (CaseJudge::Distinctive), is that case's answer: an anchor. The unit answers in
//      order, so every line before it belongs to a try before it. A result that a try of
//      another case expects too is no anchor. An anchor away from its place by count,
//      where results recur (RecentResults) or after wrong answers, waits for the next
//      line to agree (Jump).
//   2. The lines between two anchors are placed by count. As many pattern lines as tries:
//      each is its try's own answer, whatever its value. More lines: a try is placed only
//      where every way of leaving out the extra lines gives it the same text (an answer
//      and its repeat), and otherwise goes again. Fewer lines: lines that are not patterns fill the
//      gaps where they account for all of them; otherwise the tries in between went unanswered.
//   3. Lines after the last anchor are placed by count as soon as there is one for every
//      try, none repeats the line before it and each passes its try; otherwise once no
//      line has come for the wait for an answer, since an extra line may still be
//      followed by the answer it displaced.
//      While lines wait to be placed, sending stops at the hold limit, so a unit whose
//      answers are all wrong or all alike runs as fast as a correct one.
//   4. A try that waits longer than the wait for an answer (the timeout, shorter once the
//      unit's service time is known, longer if the unit is slower than the timeout) is
//      presumed lost: its case goes again, and the try stays in the count in case its
//      answer is only late. If nothing comes after that either, the session waits the
//      patience of kPatience settle times before it takes every try since the last anchor
//      as unanswered.
//   5. A case is decided once none of its tries awaits a line. Its answers all pass: pass.
//      Its answers agree on a verdict that fails: that verdict. They differ: unstable,
//      with every answer. A failing answer that may be a neighbour's (it repeats the
//      line before it, or fits the case beside it or the one answered before it) or a garbled line,
//      given once, sends the case again first, so that every answer shows. A case with no answer
//      goes again; it ends no-answer once kLostTries tries per allowed try went unanswered, or,
//      from a unit that has never answered, once the allowed tries did.
//   6. Lines beyond one per case that never stop (patterns or not) end the session with
//      the reason after kQuietLimit settle times without a placed answer; so do
//      kGarbledLimit garbled lines before the first pattern line.
//   7. An answer that names its case by number goes to that case's oldest try awaiting a
//      line and decides it; a number that names no case waiting is a line beyond one per
//      case.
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
    int tries = 3;        // answered tries of a case whose answers must show again
    UnitDialect dialect;  // the unit's case lines and answers
  };

  // Why cases were run again.
  enum class RerunReason {
    kTimeout,      // a try waited longer than the wait for an answer
    kExtraLine,    // lines beyond one per case that could not be told from answers
    kGarbled,      // a garbled line in an answer's place, to be shown again
    kOtherAnswer,  // a failing answer that may be a neighbour's, to be shown again
    kLostLine,     // the count showed the try unanswered
    kCount,
  };

  // Why a case ended no-answer after its tries.
  enum class SilenceReason {
    kNoLine,     // its tries went unanswered
    kManyLines,  // lines came, but never one that could be placed on it
    kCount,
  };

  struct Counts {
    std::uint64_t resyncs = 0;      // windows of lines that could not all be placed
    std::uint64_t reruns = 0;       // cases sent again
    std::uint64_t extra_lines = 0;  // lines beyond one per case
    std::array<std::uint64_t, static_cast<std::size_t>(RerunReason::kCount)> reruns_by{};
    std::array<std::uint64_t, static_cast<std::size_t>(SilenceReason::kCount)> silent_by{};

    // Adds the counts of another session, as a run of several ports or sessions does.
    void Add(const Counts& other);
  };

  // The most lines awaiting placement at once.
  static constexpr std::size_t kMaxHeld = std::size_t{1} << 16;
  // How many settle times lines beyond one per case may go on without a placed answer.
  static constexpr int kQuietLimit = 10;
  // How many settle times the session waits after a presumed loss before it takes every
  // try since the last anchor as unanswered.
  static constexpr int kPatience = 3;
  // Unanswered tries a case may have for each allowed try before it ends no-answer.
  static constexpr int kLostTries = 3;
  // Garbled lines before any pattern line that end the session.
  static constexpr std::uint64_t kGarbledLimit = 64;

  LinkSession(Host& host, const CaseJudge& judge, std::string port, Settings settings);

  // Sends what the window allows; call once to start.
  void Pump(Clock::time_point now) { Send(now, /*after_read=*/true); }
  // As Pump, between the lines of one read, so that the unit has cases to work on while
  // the rest of the read is judged. Only for a read whose lines all go to cases sent
  // before it (MayRefillDuring): a line read before a try was sent is never its answer,
  // nor is it looked for as that try's echo.
  void Refill(Clock::time_point now) { Send(now, /*after_read=*/false); }
  // Whether a read of at most `lines` lines may be refilled while it is taken in: there
  // are at least as many tries awaiting a line, and no line names its case by number.
  bool MayRefillDuring(std::size_t lines) const;
  // `cut`: the line was longer than the longest line kept, and only its start is here.
  void OnLine(std::string_view line, Clock::time_point now, bool cut = false);
  // Call at or after Deadline().
  void OnTimer(Clock::time_point now);
  // When OnTimer is next due; nothing while no timer is needed.
  std::optional<Clock::time_point> Deadline() const;

  // Sends nothing more, not even cases waiting to run again; the tries in flight are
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
  // How long a try waits for its line before it is presumed lost.
  Clock::duration AnswerWait() const;

 private:
  enum class Phase {
    kStreaming,  // sending within the window
    kStopping,   // nothing more is sent; the tries in flight are awaited
  };

  // One case line sent: a try of a case.
  struct Try {
    std::uint64_t case_index = 0;  // absolute index into cases_
    std::uint64_t abs = 0;         // the count of tries sent before it
    Clock::time_point sent_at;
    std::string line;  // as sent, without its end, to tell its echo
    std::optional<std::uint32_t> expected;
    Operation operation = Operation::kAdd;
    bool presumed_lost = false;
    bool replaced = false;  // presumed lost, and its case sent again: out of the window
  };

  // A line received and not yet placed.
  struct Line {
    std::string text;
    LineMeaning meaning;
    Clock::time_point at;
    Clock::time_point previous_at;  // of the pattern line before it
    std::uint64_t sent_before = 0;  // tries sent before its read began
    bool repeats = false;           // a pattern line with the text of the one before it
    bool misfit = false;            // a pattern line that fails the try in its place by count
    std::uint64_t seq = 0;          // the count of lines received before it
  };

  // A pattern line that fits a try away from its place by count, waiting for the lines
  // after it to tell whether it is that try's answer.
  struct Jump {
    std::uint64_t line_seq = 0;
    std::uint64_t try_abs = 0;  // of the try it fits
  };

  struct Answer {
    CaseResult result;
    bool doubtful = false;  // failing, and perhaps a neighbour's line or noise
  };

  struct CaseState {
    NumberedCase numbered;
    int sent = 0;           // tries sent
    int outstanding = 0;    // tries neither placed nor taken as unanswered
    int lost = 0;           // tries taken as unanswered
    bool silenced = false;  // its allowed tries went unanswered by a unit never heard
    bool queued = false;    // waiting in reruns_
    bool given = false;     // its row went to the host out of order, at a stop or give-up
    RerunReason why = RerunReason::kLostLine;  // of the rerun it waits for
    std::vector<Answer> answers;               // placed, in order
    std::optional<CaseResult> row;             // once decided
  };

  void Send(Clock::time_point now, bool after_read);
  void SendTry(std::uint64_t case_index, Clock::time_point now, std::string& batch);
  std::size_t Waiting() const;
  // The oldest try awaiting a line that is not presumed lost, by index into tries_.
  std::optional<std::size_t> OldestWaiting() const;

  void TakeLine(Line line, Clock::time_point now);
  void TakeNumberedLine(std::string_view text, const LineMeaning& meaning, Clock::time_point now);
  // The try the pattern line `line` anchors (rule 1), by index into tries_, or nothing.
  std::optional<std::size_t> AnchorOf(const Line& line) const;
  // Whether a pattern line that fits a try of one case fits a try of another case too.
  bool SharedWithAnotherCase(const Line& line, std::uint64_t case_index) const;
  // Whether a pattern line fits the result of another case taken out lately, or the
  // run's cases share their results often.
  bool Recurring(const Line& line, std::uint64_t case_index) const;
  // Counts a new case's try whose result tells its case, and whether the result came
  // before.
  void NoteRecurrence(const Try& sent);
  // Weighs a pattern line against the jump waiting: where it fits the try the jump gives
  // it and not its try by count, the jump holds and the lines up to the jumped one are
  // placed, unless the unit's answers were mostly wrong lately; the other way round, the
  // jump is dropped.
  void WeighJump(const Line& line, Clock::time_point now);
  // Why a window is placed: an anchor or the patience ended it, and what is not placed
  // went unanswered (kSilence: with the unit silent all along); or its count may prove
  // it, and a window that falls short of its tries is left as it is (kWhole).
  enum class Until { kEnd, kSilence, kWhole };
  // Places the first `tries` tries on the first `lines` lines as rule 2 says, then takes
  // them and those lines out. Tells whether every try was placed.
  bool PlaceWindow(std::size_t tries, std::size_t lines, Clock::time_point now,
                   Until until = Until::kEnd);
  // Which line answers each of `tries` tries from `first_try` among `lines` lines from
  // `first_line`, by rule 2, by index into lines_.
  using Placement = std::vector<std::optional<std::size_t>>;
  Placement CountPlacement(std::size_t first_try, std::size_t tries, std::size_t first_line,
                           std::size_t lines) const;
  // As PlaceWindow with every line waiting, where a jump waits to be weighed: a try is
  // placed only where the jump and the count give it one text.
  bool PlaceEitherWay(std::size_t tries, Clock::time_point now);
  // Places each try on its line, or takes it as unanswered, then takes the tries and the
  // first `lines` lines out. Tells whether every try was placed.
  bool Apply(const Placement& line_of, std::size_t lines, Clock::time_point now, Until until);
  // The jumped line's index into lines_ and its try's into tries_, while both wait.
  std::optional<std::pair<std::size_t, std::size_t>> JumpPlaces() const;
  // Places the lines after the last anchor once their count proves them (rule 3).
  void TryCount(Clock::time_point now);
  // Whether the first `tries` tries are all of one case.
  bool OneCase(std::size_t tries) const;
  // Whether the lines after the last anchor can be placed by count, and whether that
  // needs no wait.
  bool Placeable() const;
  std::size_t CountedTries() const;
  bool Proved() const;
  bool FitsTry(const Line& line, const Try& sent) const;
  void PopLine();
  void CountMisfits();
  void PlaceOn(std::size_t try_index, const Line& line, Clock::time_point now);
  // Whether a failing answer may be a neighbour's line rather than its try's own.
  bool MayBeNeighbours(std::size_t try_index, const Line& line) const;
  void Unanswered(std::size_t try_index, RerunReason reason, bool silenced);
  bool HasLiveTry(std::uint64_t case_index) const;
  // Takes the first `tries` tries and `lines` lines out, then settles their cases.
  void TakeOut(std::size_t tries, std::size_t lines);
  void Forget(const Try& done);
  // Whether a pattern line is a late answer of a try already taken out: it fits one of
  // them and tells by itself that it does.
  bool LateAnswer(const Line& line) const;
  // Decides a case once none of its tries awaits a line, or sends it again.
  void Settle(std::uint64_t case_index);
  void Rerun(std::uint64_t case_index, RerunReason reason);
  bool MayGoAgain(const CaseState& state) const;
  void Emit(bool in_any_order = false);
  CaseState& StateOf(std::uint64_t case_index) { return cases_[case_index - cases_base_]; }
  const CaseState& StateOf(std::uint64_t case_index) const {
    return cases_[case_index - cases_base_];
  }
  void NoteService(const Try& placed, const Line& line);
  void TimeOut(Clock::time_point now);
  // When each wait ends: for the oldest try awaiting a line, for the line a repeat may
  // have displaced, for tries that are all presumed lost, and for lines never placed.
  std::optional<Clock::time_point> TimeoutAt() const;
  std::optional<Clock::time_point> RepeatAt() const;
  // The last line that could change the count of the lines waiting.
  Clock::time_point QuietSince() const;
  std::optional<Clock::time_point> PatienceAt() const;
  std::optional<Clock::time_point> GiveUpAt() const;
  // The patience ran out: every try since the last anchor is placed by count where it can
  // be, and otherwise taken as unanswered.
  void LoseEverything(Clock::time_point now);
  void EndStop(Clock::time_point now);
  CaseResult Unstable(const CaseState& state) const;
  void GiveUp(std::string reason);
  bool Silent() const { return last_timeout_ > last_pattern_; }

  Host& host_;
  const CaseJudge& judge_;
  std::string port_;
  Settings settings_;

  Phase phase_ = Phase::kStreaming;
  std::deque<CaseState> cases_;   // taken from the host and without a row given, oldest first
  std::uint64_t cases_base_ = 0;  // the absolute index of cases_.front()
  std::deque<Try> tries_;         // sent and not yet placed, oldest first
  std::uint64_t tries_sent_ = 0;
  std::deque<Line> lines_;  // received and not yet placed, oldest first
  std::uint64_t lines_received_ = 0;
  std::optional<Jump> jump_;
  std::size_t pattern_lines_ = 0;     // of lines_
  std::size_t repeats_ = 0;           // of lines_ that repeat the line before them
  std::size_t misfits_ = 0;           // of lines_ that fail the try in their place
  std::deque<std::uint64_t> reruns_;  // case indices to send again, oldest first
  // The tries in tries_ that expect each pattern, counted by a hash of it, so that a line
  // seldom needs a scan of the tries to show that it fits none.
  std::array<std::uint32_t, 4096> expected_counts_{};
  static std::size_t CountSlot(std::uint32_t pattern) { return (pattern * 2654435761u) >> 20; }
  std::size_t shortest_line_ = SIZE_MAX;  // of the case lines sent, without their ends
  std::uint64_t sent_in_read_ = 0;        // tries sent by Refill during the current read
  std::string previous_pattern_;          // the text of the last pattern line received
  // The last tries taken out, whose answers a repeat, a shifted line or a late one would
  // be, with their expected patterns counted as in expected_counts_.
  std::deque<Try> recent_;
  std::array<std::uint32_t, 4096> recent_counts_{};
  // The expected patterns of the last cases' tries taken out.
  RecentResults decided_results_{4096};
  std::uint32_t failing_lately_ = 0;   // a bit for each of the last answers placed: a wrong pattern
  std::uint64_t new_cases_ = 0;        // whose result tells its case
  std::uint64_t recurring_cases_ = 0;  // of new_cases_, those whose result came before
  // A run whose cases share results more often than one in this many.
  static constexpr std::uint64_t kRecurringShare = 16;
  std::size_t hold_limit_ = kMaxHeld;
  bool exhausted_ = false;

  Clock::time_point last_line_{};     // any line
  Clock::time_point quiet_ended_{};   // the first line after a settle time without one
  Clock::time_point last_pattern_{};  // a pattern line
  Clock::time_point last_placed_{};   // an answer placed on a try
  bool noise_since_placed_ = false;   // lines left unplaced since then
  Clock::time_point last_timeout_{};
  std::optional<Clock::time_point> refused_at_;  // the last line when a count fell short
  int silent_timeouts_ = 0;                      // in a row, with no pattern line between
  Clock::time_point stop_started_{};
  bool stop_ended_ = false;
  bool any_pattern_ = false;
  std::uint64_t garbled_before_pattern_ = 0;
  std::string first_line_;     // the first line received, for the reason of a give-up
  Clock::duration service_{};  // the longest time the unit took for an answer lately
  std::string failure_;
  Counts counts_;
};

}  // namespace fpw
