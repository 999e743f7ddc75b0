// Start-up of fpu-workbench beside a minimal Qt window with one line edit: the time from
// starting the process to its top-level window being mapped, and its resident memory once
// the window is shown. Both programs get this program's environment, so the same display
// and the same session bus (scripts/bench.sh starts a private one).
//
// Measured from outside, since the program takes no command line: each iteration starts
// the program on the X display in DISPLAY (a bare X server with no window manager, so the
// window is mapped straight onto the root, where SubstructureNotify reports it), waits for
// the MapNotify of a window whose _NET_WM_PID is the child's, reads VmRSS from /proc once
// the window has settled, and ends the process.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "bench/ProcStatus.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kMapTimeout = std::chrono::seconds(20);
// Time after the map for the first paint and the idle event loop, before memory is read.
constexpr auto kSettle = std::chrono::milliseconds(500);

struct Figures {
  double seconds = 0;
  double rss_kib = 0;
};
std::map<std::string, Figures> averages;
// One connection for the whole run, watching the root window's children being mapped.
Display* display = nullptr;

std::optional<pid_t> WindowPid(Window window) {
  const Atom wm_pid = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::optional<pid_t> pid;
  if (XGetWindowProperty(display, window, wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &remaining, &data) == Success &&
      data != nullptr && format == 32 && count == 1) {
    pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  return pid;
}

// Waits for a top-level window of `pid` to be mapped; false on timeout.
bool WaitForMap(pid_t pid) {
  const auto deadline = Clock::now() + kMapTimeout;
  pollfd fd{ConnectionNumber(display), POLLIN, 0};
  while (Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect &&
          WindowPid(event.xmap.window) == pid) {
        return true;
      }
    }
    poll(&fd, 1, 10);
  }
  return false;
}

void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// One start: the time to the map, and the resident memory after settling.
std::optional<Figures> StartOnce(const char* program) {
  char* argv[] = {const_cast<char*>(program), nullptr};
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return std::nullopt;
  const bool mapped = WaitForMap(pid);
  const auto shown = Clock::now();
  if (!mapped) {
    Stop(pid);
    return std::nullopt;
  }
  std::this_thread::sleep_for(kSettle);
  const std::optional<long> rss = fpw::bench::ReadStatusKiB(std::to_string(pid), "VmRSS");
  Stop(pid);
  if (!rss) return std::nullopt;
  return Figures{std::chrono::duration<double>(shown - start).count(), static_cast<double>(*rss)};
}

void BM_StartUp(benchmark::State& state, const std::string& name, const char* program) {
  // An untimed first start fills the file and font caches.
  StartOnce(program);

  Figures total;
  for (auto _ : state) {
    const std::optional<Figures> figures = StartOnce(program);
    if (!figures) {
      state.SkipWithError("the window was not shown");
      break;
    }
    state.SetIterationTime(figures->seconds);
    total.seconds += figures->seconds;
    total.rss_kib += figures->rss_kib;
  }
  const auto n = static_cast<double>(state.iterations());
  if (n == 0) return;
  state.counters["rss_MiB"] = total.rss_kib / 1024 / n;
  averages[name] = {total.seconds / n, total.rss_kib / n};
}

}  // namespace

int main(int argc, char** argv) {
  // Both programs on the X server, whatever platform the caller's environment names.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the X display in DISPLAY\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  benchmark::RegisterBenchmark("StartUp/minimal_qt_window", BM_StartUp, "minimal",
                               FPW_MINIMAL_QT_WINDOW)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(10);
  benchmark::RegisterBenchmark("StartUp/fpu_workbench", BM_StartUp, "workbench", FPW_WORKBENCH)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(10);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const auto minimal = averages.find("minimal");
  const auto workbench = averages.find("workbench");
  if (minimal != averages.end() && workbench != averages.end()) {
    std::printf("start-up ratio (fpu-workbench / minimal Qt window): time %.2f, memory %.2f\n",
                workbench->second.seconds / minimal->second.seconds,
                workbench->second.rss_kib / minimal->second.rss_kib);
  }
  XCloseDisplay(display);
  return 0;
}
