// Start-up of fpu-workbench beside a minimal Qt window with one line edit: the time from
// starting the process to its top-level window being mapped, and its resident memory once
// the window is shown. Both programs get this program's environment, so the same display
// and the same session bus (scripts/bench.sh starts a private one). Each iteration starts
// both, the one that goes first alternating, so that neither always meets the caches and
// the machine as the other left them.
//
// Measured from outside, since the program takes no command line: each start runs the
// program on the X display in DISPLAY, with or without a window manager, waits for the
// MapNotify of a window whose _NET_WM_PID is the child's, reads VmRSS from /proc once the
// window has settled, and ends the process. Every new child of the root is watched for its
// own MapNotify: on a bare X server the window is mapped onto the root, under a window
// manager into the manager's frame, after the manager has reparented it.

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
#include <optional>
#include <string>
#include <thread>

#include "bench/ProcStatus.h"
#include "keys/x11/X11ErrorTrap.h"
#include "keys/x11/X11Windows.h"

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
// One connection for the whole run, watching the root window's children being mapped.
Display* display = nullptr;
fpw::X11Atoms atoms{};

// Waits for a top-level window of `pid` to be mapped; false on timeout.
bool WaitForMap(pid_t pid) {
  // A window mapped and gone again before its pid is read must not end this program.
  fpw::X11ErrorTrap trap(display);
  const auto deadline = Clock::now() + kMapTimeout;
  pollfd fd{ConnectionNumber(display), POLLIN, 0};
  while (Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
        XSelectInput(display, event.xcreatewindow.window, StructureNotifyMask);
      } else if (event.type == MapNotify && !event.xmap.override_redirect &&
                 fpw::WindowPid(display, atoms, event.xmap.window) ==
                     static_cast<unsigned long>(pid)) {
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

void BM_StartUp(benchmark::State& state) {
  // An untimed first start of each fills the file and font caches.
  StartOnce(FPW_MINIMAL_QT_WINDOW);
  StartOnce(FPW_WORKBENCH);

  Figures minimal;
  Figures workbench;
  bool minimal_first = false;
  for (auto _ : state) {
    minimal_first = !minimal_first;
    std::optional<Figures> first = StartOnce(minimal_first ? FPW_MINIMAL_QT_WINDOW : FPW_WORKBENCH);
    std::optional<Figures> second =
        StartOnce(minimal_first ? FPW_WORKBENCH : FPW_MINIMAL_QT_WINDOW);
    if (!first || !second) {
      state.SkipWithError("a window was not shown");
      break;
    }
    const Figures& m = minimal_first ? *first : *second;
    const Figures& w = minimal_first ? *second : *first;
    state.SetIterationTime(w.seconds);
    minimal.seconds += m.seconds;
    minimal.rss_kib += m.rss_kib;
    workbench.seconds += w.seconds;
    workbench.rss_kib += w.rss_kib;
  }
  const auto n = static_cast<double>(state.iterations());
  if (n == 0) return;
  state.counters["workbench_rss_MiB"] = workbench.rss_kib / 1024 / n;
  state.counters["minimal_ms"] = minimal.seconds / n * 1e3;
  state.counters["minimal_rss_MiB"] = minimal.rss_kib / 1024 / n;
  std::printf("start-up ratio (fpu-workbench / minimal Qt window): time %.2f, memory %.2f\n",
              workbench.seconds / minimal.seconds, workbench.rss_kib / minimal.rss_kib);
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
  atoms = fpw::X11Atoms::Intern(display);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  benchmark::RegisterBenchmark("StartUp/fpu_workbench_beside_minimal_qt_window", BM_StartUp)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(10);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  XCloseDisplay(display);
  return 0;
}
