// The lower Calculate through the window's widgets on 10,000, 100,000 and 1,000,000 pasted
// result lines: the time of the click, including the repaint that shows its output, the
// resident memory with the lines pasted, and its peak during the click. A second benchmark
// times the paste itself, for scale, and a third the paste of one very long line. Run one size per
// process (--benchmark_filter) for memory figures that earlier sizes do not inflate.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/ProcStatus.h"
#include "keys/tests/NoDesktop.h"
#include "workbench/frmMain.h"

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
  QPlainTextEdit* Pasted() { return form.findChild<QPlainTextEdit*>("txtLog_2"); }
  QPushButton* Match() { return form.findChild<QPushButton*>("cmdMatch"); }
};

void BM_PasteLines(benchmark::State& state) {
  const QString text = ResultLines(state.range(0));
  Window window;
  for (auto _ : state) {
    window.Pasted()->clear();
    window.Pasted()->insertPlainText(text);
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
    window.Pasted()->clear();
    window.Pasted()->insertPlainText(line);
    window.Pasted()->repaint();
    QApplication::processEvents();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_MatchPastedLines(benchmark::State& state) {
  Window window;
  window.Pasted()->insertPlainText(ResultLines(state.range(0)));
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

BENCHMARK(BM_PasteLines)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteOneLongLine)->Arg(100'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchPastedLines)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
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
