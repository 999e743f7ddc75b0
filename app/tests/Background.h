#pragma once

#include <functional>
#include <thread>
#include <utility>

#include "app/tests/X11TestDesktop.h"

namespace fpw::testing {

// Runs `action` on a thread of its own, with a connection of its own to the X server,
// while the main thread is busy in a typing command; joined when it goes.
class Background {
 public:
  explicit Background(std::function<void(X11TestDesktop&)> action)
      : thread_([this, action = std::move(action)] { action(desktop_); }) {}
  ~Background() { thread_.join(); }

  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  X11TestDesktop& Desktop() { return desktop_; }

 private:
  X11TestDesktop desktop_;
  std::thread thread_;
};

}  // namespace fpw::testing
