#include <gtest/gtest.h>

#include <limits>

#include "standin/LinePacer.h"

namespace fpw {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(LinePacer, UnpacedAllowsAnything) {
  LinePacer pacer(0);
  const LinePacer::Clock::time_point now{};
  pacer.Sent(1'000'000, now);
  EXPECT_EQ(pacer.Allowance(now), std::numeric_limits<std::size_t>::max());
}

// Writing everything as soon as it is allowed, on a virtual clock, takes as long as the
// line needs for the bytes, less the lead.
TEST(LinePacer, KeepsToTheBaud) {
  struct Case {
    std::uint32_t baud;
    std::size_t bytes;
    milliseconds line_time;  // bytes / (baud / 10)
  };
  for (const Case& c :
       {Case{9600, 960, milliseconds(1000)}, Case{115200, 11520, milliseconds(1000)},
        Case{300, 30, milliseconds(1000)}}) {
    SCOPED_TRACE(c.baud);
    LinePacer pacer(c.baud);
    const LinePacer::Clock::time_point start{};
    LinePacer::Clock::time_point now = start;
    std::size_t sent = 0;
    while (sent < c.bytes) {
      const std::size_t allowed = std::min(pacer.Allowance(now), c.bytes - sent);
      if (allowed == 0) {
        EXPECT_GT(pacer.NextWrite(), now);
        now = pacer.NextWrite();
        continue;
      }
      pacer.Sent(allowed, now);
      sent += allowed;
    }
    // The last write may come half a lead before the line has room, and hand over up to
    // a lead's worth of bytes or a single byte.
    const microseconds byte_time(10'000'000 / c.baud);
    EXPECT_GE(now - start, c.line_time - 2 * LinePacer::kLead - byte_time);
    EXPECT_LE(now - start, c.line_time);
  }
}

TEST(LinePacer, IdleTimeBuildsNoCredit) {
  LinePacer pacer(9600);  // 960 bytes a second: the lead of 10 ms holds 9 bytes
  LinePacer::Clock::time_point now{};
  pacer.Sent(1, now);
  now += std::chrono::seconds(10);
  EXPECT_EQ(pacer.Allowance(now), 9u);
  pacer.Sent(9, now);
  EXPECT_EQ(pacer.Allowance(now), 0u);
}

}  // namespace
}  // namespace fpw
