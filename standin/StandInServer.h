#pragma once

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "standin/CaseResponder.h"
#include "standin/LinePacer.h"
#include "standin/UniqueFd.h"
#include "text/LineSplitter.h"

namespace fpw {

// How the unit takes its lines up.
enum class Service {
  // Each line as it arrives: answers are worked on while further lines come in, each
  // answer due a delay after its own line arrived (a pipelined unit, a fast loop).
  kPipelined,
  // One line at a time, as a board's read-compute-write loop: the next line is read only
  // once the answer before has been written, and its answer goes the delay after that.
  // Lines sent meanwhile wait in the input, unread.
  kOneAtATime,
};

// The names --serve takes, in the order of Service.
inline constexpr std::string_view kServiceNames = "pipelined one-at-a-time";

struct ServerSettings {
  ResponderSettings answers;
  Service service = Service::kPipelined;
  bool echo = false;  // write every received byte back before its line's answer
  std::uint32_t baud = 0;
  // Every answer waits this long, or only the slow ones when the faults name them.
  std::chrono::milliseconds delay{0};
  std::chrono::milliseconds stall{0};  // the unit's one stall, after the case it follows
  // Nothing is read during the stall either, as from a halted board: what is sent waits
  // in the descriptor's buffer, and once that is full, the writer waits. A unit served one
  // line at a time always stops so.
  bool stall_stops_reading = false;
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
// has come. Served one line at a time, a line is taken up (echoed, recorded, answered)
// only once the unit is free: its answer before has been written and its delay and any
// stall are over; until then nothing more is read.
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

  // A line read but not yet taken up by a unit served one line at a time: the line, the
  // bytes it came in (for the echo) and when its last byte had come.
  struct WaitingLine {
    std::string line;
    std::string received;
    Clock::time_point arrived;
  };

  Progress ReadInput(Clock::time_point now);
  // Whether input may be read at `now`: room in the backlog and the line's pace allow it,
  // and the unit is not stalled or, served one line at a time, busy.
  bool MayRead(Clock::time_point now) const;
  // One line taken up: echoed, recorded and answered.
  void Take(std::string_view line, std::string_view received, Clock::time_point now,
            Clock::time_point arrived);
  // Served one line at a time: the unit is free to take up the next line at `now`.
  bool Free(Clock::time_point now) const;
  // Served one line at a time: takes up the next waiting line when the unit is free. An
  // answer due at once is written in the caller's next round, which frees the unit for
  // the line after.
  Progress TakeNextLine(Clock::time_point now);
  bool Stalled(Clock::time_point now) const { return stall_begins_ <= now && now < stalled_until_; }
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
  Clock::time_point stall_begins_{};
  Clock::time_point stalled_until_{};
  std::deque<WaitingLine> waiting_;
  std::string unechoed_;  // served one line at a time: the bytes of a line still coming
  Clock::time_point next_chatter_{};
  bool input_ended_ = false;
  bool output_blocked_ = false;  // the last write found no room: wait for POLLOUT
  std::string error_;
};

}  // namespace fpw
