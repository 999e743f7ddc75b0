#pragma once

#include <chrono>
#include <thread>

namespace fpw {

// Polls `condition` every 10 ms until it holds or `timeout` has passed; true when it
// held. The thread sleeps in between; no window event is handled meanwhile.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds timeout) {
  constexpr std::chrono::milliseconds kPollInterval{10};
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

}  // namespace fpw
