/*
 * Measures how long a window takes to answer pings. Run sends numbered pings, stores each send
 * time in outstanding_, and turns a matching answer into a delay in longest_ms_. Take reads both
 * while Run is working, so mutex_ guards them.
 */
#include "workbench/bench/PingProbe.h"

#include <X11/Xlib.h>

#include <algorithm>

namespace {

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

// thread_ is declared last in the class, so the connection, the mutex and the map exist before Run
// starts to use them.
PingProbe::PingProbe(unsigned long window)
    : display_(XOpenDisplay(nullptr)), window_(window), thread_([this] { Run(); }) {}

PingProbe::~PingProbe() {
  stop_ = true;
  // Run uses the connection until it returns, so the join must come before the close.
  thread_.join();
  XCloseDisplay(static_cast<Display*>(display_));
}

double PingProbe::Take() {
  const std::lock_guard lock(mutex_);
  const auto now = Clock::now();
  // An unanswered ping stays in the map and counts again next time: with 12 ms recorded and one
  // ping pending for 300 ms, this returns 300.
  double longest = longest_ms_;
  for (const auto& [serial, sent] : outstanding_) longest = std::max(longest, Ms(now - sent));
  longest_ms_ = 0;
  return longest;
}

void PingProbe::Run() {
  Display* display = static_cast<Display*>(display_);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  // The toolkit sends its answer to the root window, to the clients that select the
  // root's structure events (or redirect its substructure, as the manager does).
  XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask);
  long serial = 0;
  auto next = Clock::now();
  while (!stop_) {
    if (Clock::now() >= next) {
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = window_;
      event.xclient.message_type = protocols;
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(ping);
      event.xclient.data.l[1] = ++serial;
      event.xclient.data.l[2] = static_cast<long>(window_);
      XSendEvent(display, window_, False, NoEventMask, &event);
      XFlush(display);
      // This thread also reads the answers, so none is looked up before its send time is stored.
      const std::lock_guard lock(mutex_);
      outstanding_[serial] = Clock::now();
      next += std::chrono::milliseconds(10);
    }
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != ClientMessage || event.xclient.message_type != protocols ||
          static_cast<Atom>(event.xclient.data.l[0]) != ping) {
        continue;
      }
      const std::lock_guard lock(mutex_);
      const auto found = outstanding_.find(event.xclient.data.l[1]);
      if (found == outstanding_.end()) continue;
      longest_ms_ = std::max(longest_ms_, Ms(Clock::now() - found->second));
      outstanding_.erase(found);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
