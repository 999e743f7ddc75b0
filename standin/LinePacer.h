#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace fpw {

// Paces writes to the speed of a serial line of `baud` bits a second with ten bits a
// byte (start, eight data bits, stop): baud / 10 bytes a second. The line is busy until
// every byte handed to it has gone out; bytes may be handed over up to kLead ahead of
// their time, so that the writes stay a few hundred bytes long at high speeds instead of
// one byte each. An idle line builds up no credit. A baud of 0 leaves writes unpaced.
//   9600 baud: 960 bytes a second, 1000 bytes take at least 1.04 s - kLead.
class LinePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kLead{2};

  explicit LinePacer(std::uint32_t baud);

  // How many bytes may be written at `now` (at least 1 once the time has come, 0 before;
  // any number when unpaced).
  std::size_t Allowance(Clock::time_point now) const;
  // When the next byte may be written.
  Clock::time_point NextWrite() const;
  // Records that `bytes` were written at `now`.
  void Sent(std::size_t bytes, Clock::time_point now);

 private:
  double bytes_per_second_;
  Clock::time_point busy_until_{};
};

}  // namespace fpw
