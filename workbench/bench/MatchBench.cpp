// The lower Calculate on 100,000 pasted result lines: through the state routine alone,
// and through the window (reading txtLog(2), decoding, setting txtLog(1)) offscreen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <cstdint>
#include <string>

#include "testing/NoDesktop.h"
#include "workbench/LogBox.h"
#include "workbench/QtText.h"
#include "workbench/state/WorkbenchState.h"
#include "workbench/frmMain.h"

namespace {

constexpr int kLines = 100'000;

// kLines eight-digit patterns, each closed by CR LF.
std::u16string PastedLines() {
  std::u16string pasted;
  std::uint32_t pattern = 0x3F800000u;
  for (int i = 0; i < kLines; ++i) {
    pattern = pattern * 1664525u + 1013904223u;
    for (int shift = 28; shift >= 0; shift -= 4) {
      pasted += static_cast<char16_t>(u"0123456789ABCDEF"[(pattern >> shift) & 0xFu]);
    }
    pasted += u"\r\n";
  }
  return pasted;
}

void BM_MatchState(benchmark::State& state) {
  const std::u16string pasted = PastedLines();
  fpw::WorkbenchState workbench;
  for (auto _ : state) benchmark::DoNotOptimize(workbench.Match(pasted));
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_MatchState)->Unit(benchmark::kMillisecond);

void BM_MatchWindow(benchmark::State& state) {
  fpw::NoDesktop desktop;
  fpw::frmMain window(desktop);
  window.findChild<fpw::LogBox*>(QStringLiteral("txtLog_2"))
      ->SetCrLfText(QString::fromStdU16String(PastedLines()));
  auto* match = window.findChild<QPushButton*>(QStringLiteral("cmdMatch"));
  auto* decoded = window.findChild<fpw::LogBox*>(QStringLiteral("txtLog_1"));
  for (auto _ : state) {
    match->click();
    benchmark::DoNotOptimize(decoded->blockCount());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_MatchWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
