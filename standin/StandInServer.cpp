/*
 * Serves case lines from one descriptor to another in a single thread, with simulated line speed,
 * delays, stalls and chatter. Bytes read are split into lines, answered by the responder and given
 * a due time; they then pass from delayed_ to ready_, on a paced line through wire_, and out to
 * the descriptor. Run repeats release, write, take a waiting line, poll and read, and WaitLimit
 * tells the poll when the next timed step falls. Due times never decrease, since last_due_ carries
 * over from one output to the next, and this keeps echo and answers in order. HoldUntilClient,
 * where it is needed, comes before Run.
 */
#include "standin/StandInServer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "standin/StopSignals.h"

namespace fpw {
namespace {

constexpr std::size_t kReadSize = 1 << 16;
constexpr std::string_view kChatter = "log: still alive";

// Returns the flags as they were, for RestoreFlags, or -1 if they could not be read, which
// RestoreFlags takes as nothing to restore. The flag belongs to the open file, so other processes
// sharing a terminal would feel it if it stayed set.
int MakeNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  return flags;
}

void RestoreFlags(int fd, int flags) {
  if (flags >= 0) fcntl(fd, F_SETFL, flags);
}

// A read or write that failed because the other side has gone.
bool HungUp(int error) { return error == EIO || error == EPIPE || error == ECONNRESET; }

}  // namespace

StandInServer::StandInServer(const ServerSettings& settings, int in_fd, int out_fd,
                             std::FILE* record)
    : settings_(settings),
      in_fd_(in_fd),
      out_fd_(out_fd),
      in_flags_(MakeNonBlocking(in_fd)),
      out_flags_(out_fd == in_fd ? -1 : MakeNonBlocking(out_fd)),
      record_(record),
      responder_(settings.answers),
      input_pacer_(settings.baud),
      output_pacer_(settings.baud) {}

// In the reverse order: stdin and stdout may share one open file, whose flags the second
// call saw changed by the first.
StandInServer::~StandInServer() {
  RestoreFlags(out_fd_, out_flags_);
  RestoreFlags(in_fd_, in_flags_);
}

void StandInServer::HoldUntilClient(UniqueFd slave, UniqueFd open_watch) {
  held_slave_ = std::move(slave);
  open_watch_ = std::move(open_watch);
}

std::optional<std::string> StandInServer::Run(const sigset_t& poll_mask) {
  const bool shared_fd = in_fd_ == out_fd_;
  while (!StopRequested()) {
    Clock::time_point now = Clock::now();
    ReleaseDueAnswers(now);
    switch (WriteOutput(now)) {
      case Progress::kGoingOn:
        break;
      case Progress::kEnded:
        return std::nullopt;
      case Progress::kFailed:
        return error_;
    }
    if (!waiting_.empty() && Free(now)) {
      if (TakeNextLine(now) == Progress::kFailed) return error_;
      // Going round again writes what the line has produced before the next line is taken or the
      // poll sleeps.
      continue;
    }
    // With separate descriptors the end of input still leaves answers to deliver, so the run goes
    // on until nothing waits. On a shared one it ends at once.
    if (input_ended_ && (shared_fd || (Drained() && waiting_.empty()))) return std::nullopt;

    pollfd fds[3] = {};
    nfds_t count = 0;
    int input_index = -1;
    int output_index = -1;
    int watch_index = -1;
    if (MayRead(now)) {
      input_index = static_cast<int>(count);
      fds[count++] = {.fd = in_fd_, .events = POLLIN, .revents = 0};
    }
    if (output_blocked_) {
      // A shared descriptor gets one entry asking for both events, which keeps its hang-up in
      // fds[0] for the check after the poll.
      if (input_index == 0 && shared_fd) {
        output_index = 0;
        fds[0].events |= POLLOUT;
      } else {
        output_index = static_cast<int>(count);
        fds[count++] = {.fd = out_fd_, .events = POLLOUT, .revents = 0};
      }
    }
    if (open_watch_.Valid()) {
      watch_index = static_cast<int>(count);
      fds[count++] = {.fd = open_watch_.Get(), .events = POLLIN, .revents = 0};
    }
    const std::optional<Clock::duration> limit = WaitLimit(now);
    timespec timeout{};
    if (limit) {
      const auto nanoseconds = std::chrono::nanoseconds(*limit).count();
      timeout.tv_sec = static_cast<std::time_t>(nanoseconds / 1'000'000'000);
      timeout.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    }
    // The mask is in force just for the wait. A signal let through there ends it with EINTR, and
    // the loop condition then asks StopRequested.
    const int ready = ppoll(fds, count, limit ? &timeout : nullptr, &poll_mask);
    if (ready < 0) {
      if (errno == EINTR) continue;
      Fail("cannot wait for input");
      return error_;
    }
    now = Clock::now();
    // A pseudo-terminal master reports the client's hang-up as POLLHUP, also on a poll
    // for output only; lines that came with the hang-up are read first.
    if (shared_fd && count > 0 && fds[0].fd == in_fd_ && (fds[0].revents & POLLHUP) &&
        !(fds[0].revents & POLLIN)) {
      return std::nullopt;
    }
    if (watch_index >= 0 && fds[watch_index].revents != 0) ReleaseSlave();
    // An error or hang-up also clears the block, so that the next write meets the failure and
    // reports it.
    if (output_index >= 0 && fds[output_index].revents != 0) output_blocked_ = false;
    if (input_index >= 0 && (fds[input_index].revents & (POLLIN | POLLHUP | POLLERR))) {
      switch (ReadInput(now)) {
        case Progress::kGoingOn:
          break;
        case Progress::kEnded:
          input_ended_ = true;
          break;
        case Progress::kFailed:
          return error_;
      }
    }
  }
  return std::nullopt;
}

bool StandInServer::MayRead(Clock::time_point now) const {
  // A client that sends without reading its answers is held back here: at kMaxBacklog unsent bytes
  // its input stays unread until some output has gone.
  if (input_ended_ || Backlog() >= kMaxBacklog || input_pacer_.Allowance(now) == 0) return false;
  if (settings_.service == Service::kOneAtATime) return waiting_.empty() && Free(now);
  return !(settings_.stall_stops_reading && Stalled(now));
}

// True when the unit may start on a line: earlier output is gone, the last due time and any stall
// are past, and the first waiting line has fully arrived. With no line waiting it tells MayRead
// that a new one may be read.
bool StandInServer::Free(Clock::time_point now) const {
  if (!Drained() || now < last_due_ || now < stalled_until_) return false;
  return waiting_.empty() || waiting_.front().arrived <= now;
}

StandInServer::Progress StandInServer::ReadInput(Clock::time_point now) {
  char buffer[kReadSize];
  const ssize_t got = read(in_fd_, buffer, std::min(sizeof buffer, input_pacer_.Allowance(now)));
  if (got == 0) return Progress::kEnded;
  if (got < 0) {
    if (errno == EAGAIN || errno == EINTR) return Progress::kGoingOn;
    // A pseudo-terminal master reads EIO once the slave side is closed, so this counts as the end
    // of input and not as a failure.
    if (HungUp(errno)) return Progress::kEnded;
    return Fail("cannot read");
  }
  // Bytes from the client prove that it has opened the slave, which covers systems without a valid
  // open_watch.
  ReleaseSlave();
  input_pacer_.Sent(static_cast<std::size_t>(got), now);
  const std::string_view chunk(buffer, static_cast<std::size_t>(got));
  // On a paced line a chunk is all there only once its last byte has come: what it
  // makes (echo and answers) waits until then.
  const Clock::time_point arrived =
      settings_.baud != 0 ? std::max(now, input_pacer_.BusyUntil()) : now;
  const bool one_at_a_time = settings_.service == Service::kOneAtATime;
  std::size_t echoed = 0;
  splitter_.Feed(chunk, [&](std::string_view line, std::size_t end_offset) {
    // The offsets cut the chunk into the raw bytes of each line. With ends at 3 and 6 in a chunk
    // of 8, the lines get bytes 0 to 2 and 3 to 5, and the last two stay in rest.
    const std::string_view received = chunk.substr(echoed, end_offset - echoed);
    echoed = end_offset;
    if (!one_at_a_time) {
      Take(line, received, now, arrived);
      return;
    }
    // The line is copied because it outlives the buffer. Its echo starts with the bytes that
    // earlier chunks left in unechoed_.
    waiting_.push_back({std::string(line), unechoed_ + std::string(received), arrived});
    unechoed_.clear();
  });
  const std::string_view rest = chunk.substr(echoed);
  if (settings_.echo && !one_at_a_time) Echo(rest, now, arrived);
  // The echo of a line still coming waits for the line, but a line without an end
  // cannot hold its bytes for ever.
  if (settings_.echo && one_at_a_time) unechoed_.append(rest);
  if (unechoed_.size() > LineSplitter::kMaxLineLength) {
    Echo(unechoed_, now, arrived);
    unechoed_.clear();
  }
  if (record_ != nullptr && std::fflush(record_) != 0) return Fail("cannot write the record");
  return Progress::kGoingOn;
}

void StandInServer::Take(std::string_view line, std::string_view received, Clock::time_point now,
                         Clock::time_point arrived) {
  if (settings_.echo) Echo(received, now, arrived);
  if (record_ != nullptr) {
    std::fwrite(line.data(), 1, line.size(), record_);
    std::fputc('\n', record_);
  }
  std::string answer;
  // Queue takes the answer by reference, so it sees the text that Respond fills in, whatever order
  // the arguments are evaluated in.
  Queue(responder_.Respond(line, answer), answer, now, arrived);
}

StandInServer::Progress StandInServer::TakeNextLine(Clock::time_point now) {
  if (!waiting_.empty() && Free(now)) {
    const WaitingLine next = std::move(waiting_.front());
    waiting_.pop_front();
    // Passing now as the arrival starts the delay when the unit takes the line, not when the line
    // came in.
    Take(next.line, next.received, now, now);
  }
  if (record_ != nullptr && std::fflush(record_) != 0) return Fail("cannot write the record");
  return Progress::kGoingOn;
}

void StandInServer::Echo(std::string_view bytes, Clock::time_point now, Clock::time_point arrived) {
  if (bytes.empty()) return;
  // Unpaced, the echo goes at once; paced, once its bytes have come, in turn with the
  // answers before it.
  if (settings_.baud == 0) {
    ready_.append(bytes);
    return;
  }
  // Raising last_due_ keeps later answers from overtaking the echo.
  last_due_ = std::max(arrived, last_due_);
  Hold(last_due_, bytes, now);
}

void StandInServer::Queue(const ResponseTiming& timing, const std::string& answer,
                          Clock::time_point now, Clock::time_point arrived) {
  // Answers leave in the order of their cases: a slow one holds back those after it.
  Clock::time_point due = arrived;
  if (timing.slow || settings_.answers.faults.delay_every == 0) due += settings_.delay;
  // With a delay of 100 ms, a slow case arriving at 0 is due at 100; a quick one arriving at 10 is
  // also moved to 100, and both leave in order.
  due = std::max({due, last_due_, stalled_until_});
  // The answer that sets off a stall still leaves on time. If it is due at 100 with a stall of 500
  // ms, the next one is due at 600 at the earliest.
  if (timing.stall) {
    stall_begins_ = due;
    stalled_until_ = due + settings_.stall;
  }
  // Set even for an empty answer, so a case that sends nothing still takes up its time.
  last_due_ = due;
  if (!answer.empty()) Hold(due, answer, now);
}

void StandInServer::Hold(Clock::time_point due, std::string_view bytes, Clock::time_point now) {
  // Bytes already due must still queue behind held ones, or they would go out first. Entries stand
  // in order of due time, so looking at the front is enough elsewhere.
  if (due <= now && delayed_.empty()) {
    ready_.append(bytes);
    return;
  }
  if (delayed_.empty() || delayed_.back().due != due) delayed_.push_back({due, {}});
  delayed_.back().bytes.append(bytes);
  delayed_bytes_ += bytes.size();
}

void StandInServer::ReleaseDueAnswers(Clock::time_point now) {
  if (settings_.chatter.count() > 0 && now >= next_chatter_) {
    ready_.append(kChatter);
    ready_.append(LineEndBytes(settings_.answers.line_end));
    // Counted from now, not from the missed time, so a late loop sends one line and no burst.
    next_chatter_ = now + settings_.chatter;
  }
  while (!delayed_.empty() && delayed_.front().due <= now) {
    ready_.append(delayed_.front().bytes);
    delayed_bytes_ -= delayed_.front().bytes.size();
    delayed_.pop_front();
  }
}

StandInServer::Progress StandInServer::WriteOutput(Clock::time_point now) {
  // Step 1, on a paced line: what the line may carry goes on the wire, each chunk due
  // at the other end once its last byte has gone.
  const bool paced = settings_.baud != 0;
  while (paced && ready_head_ < ready_.size()) {
    const std::size_t allowed = std::min(ready_.size() - ready_head_, output_pacer_.Allowance(now));
    if (allowed == 0) break;
    output_pacer_.Sent(allowed, now);
    wire_.push_back({output_pacer_.BusyUntil(), ready_.substr(ready_head_, allowed)});
    wire_bytes_ += allowed;
    ready_head_ += allowed;
  }
  // Step 2: to the descriptor, what is due.
  while (!output_blocked_) {
    std::string_view due;
    if (paced) {
      if (wire_.empty() || wire_.front().due > now) break;
      due = wire_.front().bytes;
    } else {
      if (ready_head_ == ready_.size()) break;
      due = std::string_view(ready_).substr(ready_head_);
    }
    const ssize_t written = write(out_fd_, due.data(), due.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        // Stays set until the poll reports the descriptor, so no write is tried in between.
        output_blocked_ = true;
        break;
      }
      if (HungUp(errno)) return Progress::kEnded;
      return Fail("cannot write");
    }
    const auto count = static_cast<std::size_t>(written);
    if (!paced) {
      ready_head_ += count;
    } else if (count == due.size()) {
      wire_bytes_ -= count;
      wire_.pop_front();
    } else {
      wire_bytes_ -= count;
      // After a short write the remainder keeps its place and its due time.
      wire_.front().bytes.erase(0, count);
    }
  }
  if (ready_head_ == ready_.size()) {
    ready_.clear();
    // The written part is cut off only once it is more than half, which saves moving the rest
    // after each write: with 1000 bytes, a head at 400 stays, while one at 600 leaves 400 bytes
    // and a head of 0.
    ready_head_ = 0;
  } else if (ready_head_ > ready_.size() / 2) {
    ready_.erase(0, ready_head_);
    ready_head_ = 0;
  }
  return Progress::kGoingOn;
}

std::size_t StandInServer::Backlog() const {
  return ready_.size() - ready_head_ + delayed_bytes_ + wire_bytes_;
}

// Gives the time to the nearest timed step, zero if it has passed, or nothing when only a
// descriptor or a signal can bring work, in which case the poll waits without limit.
std::optional<StandInServer::Clock::duration> StandInServer::WaitLimit(
    Clock::time_point now) const {
  std::optional<Clock::time_point> until;
  if (!delayed_.empty()) until = delayed_.front().due;
  const auto earliest = [&until](Clock::time_point time) {
    until = until ? std::min(*until, time) : time;
  };
  if (settings_.chatter.count() > 0) earliest(next_chatter_);
  // Deadlines for blocked output are left out: time alone cannot unblock it, and one already past
  // would make the poll return at once, over and over.
  if (ready_head_ < ready_.size() && !output_blocked_ && settings_.baud != 0) {
    earliest(output_pacer_.NextWrite());
  }
  if (!wire_.empty() && !output_blocked_) earliest(wire_.front().due);
  if (!input_ended_ && Backlog() < kMaxBacklog && input_pacer_.Allowance(now) == 0) {
    earliest(input_pacer_.NextWrite());
  }
  // The ends of a stall, and when a unit served one line at a time is free again.
  for (const Clock::time_point time : {stall_begins_, stalled_until_, last_due_}) {
    // Past times are skipped for the same reason, as these three keep their old values.
    if (time > now) earliest(time);
  }
  if (!waiting_.empty() && waiting_.front().arrived > now) earliest(waiting_.front().arrived);
  if (!until) return std::nullopt;
  return std::max(*until - now, Clock::duration::zero());
}

// May be called again after the first time, as each read does. Once this copy is closed, the
// client's own close can show up as a hang-up on the master.
void StandInServer::ReleaseSlave() {
  held_slave_.Reset();
  open_watch_.Reset();
}

StandInServer::Progress StandInServer::Fail(const std::string& what) {
  // Reads errno, so it must be called right after the failed call, before anything else can change
  // it.
  error_ = what + ": " + std::strerror(errno);
  return Progress::kFailed;
}

}  // namespace fpw
