// Pipelined fpu-check runs against units whose answers tell little by their content
// (every one wrong, every one a NaN, every one the same pattern), each beside the same
// run against a correct unit: order and count decide such answers, so the rates should
// be alike. Each run goes over a pseudo-terminal to a fresh stand-in, on a line paced to
// 115200 baud as a unit's serial line is, and unpaced, where the session's pauses show:
// held answers are decided once the line has been quiet for a settle time, at the end of
// the run and after every LinkSession::kMaxHeld of them. The time of an iteration is the
// run's own, from its summary; `vs_correct` is its rate over the correct unit's.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <map>
#include <string>
#include <utility>

#include "check/cli/bench/StandInRun.h"

namespace fpw {
namespace {

struct Line {
  const char* name;
  QStringList standin;
  int cases;
};

// A run of answers that order and count decide ends with one settle time of quiet (at
// least the timeout), which a correct unit's last answer does not need; a timeout of a
// few answer times keeps that from outweighing a run of a few seconds.
constexpr int kTimeoutMs = 250;

const Line kLines[] = {
    {"115200 baud", {"--baud", "115200"}, 6000},
    {"unpaced", {}, 100000},
};

// Rates of the correct unit, by line and in-flight, measured before the others.
std::map<std::pair<int, int>, double>& CorrectRates() {
  static std::map<std::pair<int, int>, double> rates;
  return rates;
}

// Arguments: the line's index in kLines, the cases in flight.
void BM_PipelinedRun(benchmark::State& state, const QStringList& unit) {
  const Line& line = kLines[state.range(0)];
  const int in_flight = static_cast<int>(state.range(1));
  const auto key = std::pair{static_cast<int>(state.range(0)), in_flight};
  const QRegularExpression done("(\\d+) cases on 1 port in ([0-9.]+) s");
  double cases = 0;
  double seconds = 0;
  for (auto _ : state) {
    const QString summary =
        bench::SummaryOfRun(line.standin + unit,
                            {"--cases", QString::number(line.cases), "--in-flight",
                             QString::number(in_flight), "--timeout", QString::number(kTimeoutMs)});
    const QRegularExpressionMatch match = done.match(summary);
    if (!match.hasMatch()) {
      const std::string error = ("no summary: " + summary).toStdString();
      state.SkipWithError(error.c_str());
      return;
    }
    cases += match.captured(1).toDouble();
    const double run_seconds = match.captured(2).toDouble();
    seconds += run_seconds;
    state.SetIterationTime(run_seconds);
  }
  const double rate = cases / seconds;
  state.SetLabel(line.name);
  state.counters["cases_per_s"] = rate;
  if (unit.isEmpty()) {
    CorrectRates()[key] = rate;
  } else if (const auto correct = CorrectRates().find(key); correct != CorrectRates().end()) {
    state.counters["vs_correct"] = rate / correct->second;
  }
}

// The correct unit first: the others are set beside its rates.
void Register(const char* name, const QStringList& unit) {
  benchmark::RegisterBenchmark(name, BM_PipelinedRun, unit)
      ->ArgsProduct({{0, 1}, {16, 64}})
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace fpw

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  fpw::Register("Correct", {});
  fpw::Register("EveryAnswerWrong", {"--wrong-every", "1"});
  fpw::Register("EveryAnswerNaN", {"--answer-constant", "7FC00000"});
  fpw::Register("EveryAnswerEqual", {"--answer-constant", "3F800000"});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
