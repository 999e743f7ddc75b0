// The lower Calculate on 10,000, 100,000 and 1,000,000 pasted result lines: through the
// state routine alone, and through the window's widgets, where it measures the time of the
// click, including the repaint that shows its output, the resident memory with the lines
// pasted, and its peak during the click. BM_MatchBesideSetPlainText sets the click beside
// Qt's own setPlainText of the very text the click shows, in the same box, alternating the
// two in one run, and prints the ratios of their times and of the memory each takes above
// the resident size before it. Two more benchmarks time the paste itself, for scale, and
// the paste of one very long line. Run one size of the click per process
// (--benchmark_filter) for memory figures that earlier sizes do not inflate.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/ProcStatus.h"
#include "testing/NoDesktop.h"
#include "workbench/LongLineEdit.h"
#include "workbench/frmMain.h"
#include "workbench/state/WorkbenchState.h"

namespace {

// `count` lines of eight upper-case hex digits, each closed by a line break, as a
// terminal's copy gives them (LF only; the box shows each as one line).
QString ResultLines(std::int64_t count) {
  QString text;
  text.reserve(static_cast<qsizetype>(count * 9));
  std::uint32_t state = 0x3F800000u;
  for (std::int64_t i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;  // a fixed sequence, the same every run
    text += QStringLiteral("%1\n").arg(state, 8, 16, QChar(u'0')).toUpper();
  }
  return text;
}

long StatusKiB(const std::string& field) {
  return fpw::bench::ReadStatusKiB("self", field).value_or(0);
}

// Lets VmHWM start again from the current resident size.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Window {
  fpw::NoDesktop desktop;
  fpw::frmMain form{desktop};

  Window() {
    form.show();
    QApplication::processEvents();
  }
  fpw::LongLineEdit* Pasted() { return form.findChild<fpw::LongLineEdit*>("txtLog_2"); }
  QPlainTextEdit* Output() { return form.findChild<QPlainTextEdit*>("txtLog_1"); }
  QPushButton* Match() { return form.findChild<QPushButton*>("cmdMatch"); }
};

// The state routine reads the box's text with each line closed by CR LF.
void BM_MatchState(benchmark::State& state) {
  const std::u16string pasted =
      ResultLines(state.range(0)).replace(u'\n', QStringLiteral("\r\n")).toStdU16String();
  fpw::WorkbenchState workbench;
  for (auto _ : state) benchmark::DoNotOptimize(workbench.Match(pasted));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PasteLines(benchmark::State& state) {
  const QString text = ResultLines(state.range(0));
  Window window;
  for (auto _ : state) {
    window.Pasted()->Clear();
    window.Pasted()->InsertPlainText(text);
    QApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One pasted line of range(0) bytes, shown in full (the logs never wrap): the paste and
// the repaint that lays the line out.
void BM_PasteOneLongLine(benchmark::State& state) {
  const QString line(static_cast<qsizetype>(state.range(0)), u'7');
  Window window;
  for (auto _ : state) {
    window.Pasted()->Clear();
    window.Pasted()->InsertPlainText(line);
    window.Pasted()->repaint();
    QApplication::processEvents();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_MatchPastedLines(benchmark::State& state) {
  Window window;
  window.Pasted()->InsertPlainText(ResultLines(state.range(0)));
  QApplication::processEvents();
  const long before_kib = StatusKiB("VmRSS");
  long peak_kib = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetPeakMemory();
    state.ResumeTiming();

    window.Match()->click();
    QApplication::processEvents();

    state.PauseTiming();
    peak_kib = std::max(peak_kib, StatusKiB("VmHWM"));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["rss_before_MiB"] = static_cast<double>(before_kib) / 1024;
  state.counters["peak_MiB"] = static_cast<double>(peak_kib) / 1024;
}

// The time of `action`, the resident size before it and the peak of the resident size
// while it ran.
struct Cost {
  double seconds = 0;
  long before_kib = 0;
  long peak_kib = 0;
};

template <typename Action>
Cost Measure(Action&& action) {
  ResetPeakMemory();
  const long before_kib = StatusKiB("VmRSS");
  QElapsedTimer timer;
  timer.start();
  action();
  QApplication::processEvents();
  const auto seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  return {seconds, before_kib, StatusKiB("VmHWM")};
}

void BM_MatchBesideSetPlainText(benchmark::State& state) {
  Window window;
  window.Pasted()->InsertPlainText(ResultLines(state.range(0)));
  window.Match()->click();
  QApplication::processEvents();
  const QString output = window.Output()->toPlainText();
  const auto click = [&] { window.Match()->click(); };
  const auto set_plain_text = [&] { window.Output()->setPlainText(output); };

  Cost match;
  Cost baseline;
  bool match_first = true;
  for (auto _ : state) {
    // Each goes first in every other round, so that neither always finds the heap as the
    // other left it.
    match_first = !match_first;
    const Cost first = Measure([&] { match_first ? click() : set_plain_text(); });
    const Cost second = Measure([&] { match_first ? set_plain_text() : click(); });
    const Cost& m = match_first ? first : second;
    const Cost& b = match_first ? second : first;
    for (const auto& [total, one] : {std::pair{&match, &m}, std::pair{&baseline, &b}}) {
      total->seconds += one->seconds;
      total->before_kib = std::max(total->before_kib, one->before_kib);
      total->peak_kib = std::max(total->peak_kib, one->peak_kib);
    }
  }
  const auto rounds = static_cast<double>(state.iterations());
  const auto mib = [](long kib) { return static_cast<double>(kib) / 1024; };
  state.counters["match_ms"] = match.seconds / rounds * 1e3;
  state.counters["set_plain_text_ms"] = baseline.seconds / rounds * 1e3;
  state.counters["match_peak_MiB"] = mib(match.peak_kib);
  state.counters["set_plain_text_peak_MiB"] = mib(baseline.peak_kib);
  std::printf(
      "%lld lines, the lower Calculate / setPlainText of its output: time %.3f, peak "
      "memory %.3f (%.0f MiB / %.0f MiB; %.0f MiB and %.0f MiB above the size before)\n",
      static_cast<long long>(state.range(0)), match.seconds / baseline.seconds,
      mib(match.peak_kib) / mib(baseline.peak_kib), mib(match.peak_kib), mib(baseline.peak_kib),
      mib(match.peak_kib - match.before_kib), mib(baseline.peak_kib - baseline.before_kib));
}

BENCHMARK(BM_MatchState)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteLines)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteOneLongLine)->Arg(100'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchPastedLines)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchBesideSetPlainText)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
