/*
 * Turns a baud rate into a byte budget by tracking when the line falls idle; each write must be
 * reported to Sent() for the next Allowance() to hold.
 */
#include "standin/LinePacer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fpw {

LinePacer::LinePacer(std::uint32_t baud) : bytes_per_second_(baud / 10.0) {}

std::size_t LinePacer::Allowance(Clock::time_point now) const {
  if (bytes_per_second_ == 0) return std::numeric_limits<std::size_t>::max();
  if (now < NextWrite()) return 0;
  const std::chrono::duration<double> ahead = now + kLead - std::max(busy_until_, now);
  // At 9600 baud an idle line gives 0.01 * 960 = 9.6, cut to 9; at 300 baud 0.3 is raised to 1.
  return std::max<std::size_t>(1, static_cast<std::size_t>(ahead.count() * bytes_per_second_));
}

LinePacer::Clock::time_point LinePacer::NextWrite() const {
  if (bytes_per_second_ == 0) return {};
  return busy_until_ - kLead / 2;
}

void LinePacer::Sent(std::size_t bytes, Clock::time_point now) {
  if (bytes_per_second_ == 0) return;
  const std::chrono::duration<double> time_on_line(static_cast<double>(bytes) / bytes_per_second_);
  busy_until_ =
      std::max(busy_until_, now) + std::chrono::duration_cast<Clock::duration>(time_on_line);
}

}  // namespace fpw
