#pragma once

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "core/LineSplitter.h"
#include "standin/CaseResponder.h"
#include "standin/LinePacer.h"
#include "standin/UniqueFd.h"

namespace fpw {

struct ServerSettings {
  ResponderSettings answers;
  bool echo = false;  // write every received byte back before its line's answer
  std::uint32_t baud = 0;
  // Every answer waits this long, or only the slow ones when the faults name them.
  std::chrono::milliseconds delay{0};
  std::chrono::milliseconds stall{0};    // the unit's one stall, after the case it follows
  std::chrono::milliseconds chatter{0};  // an unasked log line this often (0: never)
};

// Serves a unit's line: reads what arrives on one descriptor and writes the answers to
// another (the same one for a pseudo-terminal master). Both are switched to
// non-blocking mode while it runs. Reading never waits for the writing: answers that are
// delayed or held back by the pacing queue up in order while further lines arrive, up
// to kMaxBacklog bytes, beyond which reading pauses until the other side reads. With a
// baud rate both directions are paced, as on a serial line: what is read is taken in at
// no more than baud / 10 bytes a second, the rest waiting in the descriptor's buffer
// as if still on the wire, and a line is answered (and echoed) only once its last byte
// has come.
class StandInServer {
 public:
  static constexpr std::size_t kMaxBacklog = 1 << 20;

  // `record`, when not null, receives every line as it arrives, one a line.
  StandInServer(const ServerSettings& settings, int in_fd, int out_fd, std::FILE* record);
  ~StandInServer();
  StandInServer(const StandInServer&) = delete;
  StandInServer& operator=(const StandInServer&) = delete;

  // Keeps `slave` open until a client comes: until `open_watch` becomes readable or
  // the first bytes arrive (see PseudoTerminal).
  void HoldUntilClient(UniqueFd slave, UniqueFd open_watch);

  // Serves until the input ends, the other side hangs up or StopRequested(); waits in
  // ppoll() with `poll_mask`. When the input ends on a descriptor of its own (a pipe or
  // a file), what is still queued is written out first. Nothing on a normal end,
  // otherwise what went wrong.
  std::optional<std::string> Run(const sigset_t& poll_mask);

 private:
  using Clock = std::chrono::steady_clock;
  enum class Progress { kGoingOn, kEnded, kFailed };

  struct DelayedAnswers {
    Clock::time_point due;
    std::string bytes;
  };

  Progress ReadInput(Clock::time_point now);
  // Whether input may be read at `now`: room in the backlog and the line's pace allow it.
  bool MayRead(Clock::time_point now) const;
  // What a chunk that was all there at `arrived` makes: its echo, and each line's answer
  // as its timing says.
  void Echo(std::string_view bytes, Clock::time_point now, Clock::time_point arrived);
  void Queue(const ResponseTiming& timing, const std::string& answer, Clock::time_point now,
             Clock::time_point arrived);
  // `bytes` out at `due`: at once when nothing waits and it is due, else after what waits.
  void Hold(Clock::time_point due, std::string_view bytes, Clock::time_point now);
  void ReleaseDueAnswers(Clock::time_point now);
  Progress WriteOutput(Clock::time_point now);
  std::size_t Backlog() const;
  bool Drained() const { return ready_.size() == ready_head_ && delayed_.empty() && wire_.empty(); }
  // How long ppoll() may wait for the next delayed answer or paced write; nothing for
  // no limit.
  std::optional<Clock::duration> WaitLimit(Clock::time_point now) const;
  void ReleaseSlave();
  Progress Fail(const std::string& what);

  ServerSettings settings_;
  int in_fd_;
  int out_fd_;
  int in_flags_;
  int out_flags_;
  std::FILE* record_;
  UniqueFd held_slave_;
  UniqueFd open_watch_;
  CaseResponder responder_;
  LineSplitter splitter_;
  LinePacer input_pacer_;
  LinePacer output_pacer_;
  std::string ready_;  // bytes due now, from ready_head_ on
  std::size_t ready_head_ = 0;
  std::deque<DelayedAnswers> delayed_;
  std::size_t delayed_bytes_ = 0;
  // On a paced line, bytes the pacer let go that are still on their way, due once their
  // last byte has gone: the other end gets nothing before the line could carry it.
  std::deque<DelayedAnswers> wire_;
  std::size_t wire_bytes_ = 0;
  Clock::time_point last_due_{};
  Clock::time_point stalled_until_{};
  Clock::time_point next_chatter_{};
  bool input_ended_ = false;
  bool output_blocked_ = false;  // the last write found no room: wait for POLLOUT
  std::string error_;
};

}  // namespace fpw
