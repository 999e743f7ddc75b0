#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

// How long a window leaves the window manager's _NET_WM_PING unanswered: a thread of its
// own, on a connection of its own to $DISPLAY, pings the window every 10 ms and notes each
// answer's delay, as a manager does to find a window that hangs. The longest delay since
// the last Take is the longest the window was frozen; a ping still unanswered counts until
// now. No Xlib header here: its macros would break the toolkit's.
class PingProbe {
 public:
  explicit PingProbe(unsigned long window);
  ~PingProbe();
  PingProbe(const PingProbe&) = delete;
  PingProbe& operator=(const PingProbe&) = delete;

  // The longest delay, in milliseconds, since the last Take; then starts afresh.
  double Take();

 private:
  using Clock = std::chrono::steady_clock;

  void Run();

  void* display_;
  unsigned long window_;
  std::atomic<bool> stop_ = false;
  std::mutex mutex_;
  std::map<long, Clock::time_point> outstanding_;
  double longest_ms_ = 0;
  std::thread thread_;
};
