#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace fpw {

// Paces one direction of a serial line of `baud` bits a second with ten bits a byte
// (start, eight data bits, stop): baud / 10 bytes a second, for what is written or for
// what is taken in. The line is busy until
// every byte handed to it has gone out. Like a UART's transmit buffer, it takes bytes up
// to kLead ahead of their time, and is refilled once less than half of that remains, so
// that a fast line gets writes of some dozens of bytes a few milliseconds apart rather
// than one byte at a time. An idle line builds up no credit. A baud of 0 leaves writes
// unpaced.
//   9600 baud: 960 bytes a second; 9 bytes at once, then 9 more about every 9.4 ms.
class LinePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kLead{10};

  explicit LinePacer(std::uint32_t baud);

  // How many bytes may be written at `now`: 0 until NextWrite(), then at least 1; any
  // number when unpaced.
  std::size_t Allowance(Clock::time_point now) const;
  // When the next byte may be written.
  Clock::time_point NextWrite() const;
  // Records that `bytes` were written at `now`.
  void Sent(std::size_t bytes, Clock::time_point now);
  // When the line has carried every byte handed to it.
  Clock::time_point BusyUntil() const { return busy_until_; }

 private:
  double bytes_per_second_;
  Clock::time_point busy_until_{};
};

}  // namespace fpw
