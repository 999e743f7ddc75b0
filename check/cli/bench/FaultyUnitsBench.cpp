// fpu-check against units and lines that misbehave, each run beside the same run against a
// correct unit: 20,000 cases over an unpaced pseudo-terminal to a fresh stand-in, at 16 and
// 64 cases in flight, and in lock-step too where the line loses or doubles answers. The
// faults: every answer one ulp off (its last bit flipped), every answer's sign flipped,
// a drop or a repeat in every 100 lines, every answer given twice, every answer a NaN or
// the same pattern, one 2.5 s stall of a unit that reads nothing meanwhile, and a status
// line every 20 ms.
//
// Counters: `cases` done (fewer than asked where fpu-check gave up on the unit),
// `cases_per_s` from the run's summary (and the time from it), `vs_correct` that rate over the
// correct unit's at the same in-flight, `extra_s` the run's time beyond the correct unit's,
// `sent_again` the lines the stand-in received beyond the cases done (from its record),
// and `cut_short` 1 where the run was interrupted at its time limit
// (FPW_FAULTY_RUN_LIMIT_S, default 30 s): its rate is that of the cases done by then.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <string>

#include "check/cli/bench/StandInRun.h"

namespace fpw {
namespace {

constexpr int kCases = 20000;

int RunLimitMs() {
  const char* seconds = std::getenv("FPW_FAULTY_RUN_LIMIT_S");
  const int value = seconds != nullptr ? std::atoi(seconds) : 0;
  return (value > 0 ? value : 30) * 1000;
}

struct Correct {
  double rate = 0;
  double seconds = 0;
};

// The correct unit's run by in-flight, measured before the others.
std::map<int, Correct>& CorrectRuns() {
  static std::map<int, Correct> runs;
  return runs;
}

qint64 LinesIn(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  return file.readAll().count('\n');
}

// Argument: the cases in flight (1: lock-step).
void BM_FaultyUnit(benchmark::State& state, const QStringList& unit) {
  const int in_flight = static_cast<int>(state.range(0));
  const QRegularExpression done("(\\d+) cases on 1 port in ([0-9.]+) s");
  // The rate, whose time is finer than the summary's hundredths of a second for a fast
  // run; a slow one's rate is rounded to whole cases a second, and its time is used.
  const QRegularExpression rate_line("rate (\\d+) cases/s");
  for (auto _ : state) {
    QTemporaryDir dir;
    const QString record = dir.filePath("record");
    const bench::StandInRunResult run = bench::RunAgainstStandIn(
        unit + QStringList{"--record", record},
        {"--cases", QString::number(kCases), "--in-flight", QString::number(in_flight)},
        RunLimitMs());
    const QRegularExpressionMatch match = done.match(run.summary);
    const QRegularExpressionMatch rate_match = rate_line.match(run.summary);
    if (!match.hasMatch() || !rate_match.hasMatch()) {
      const std::string error = ("no summary: " + run.summary).toStdString();
      state.SkipWithError(error.c_str());
      return;
    }
    const double cases = match.captured(1).toDouble();
    const double summary_seconds = match.captured(2).toDouble();
    const double summary_rate = rate_match.captured(1).toDouble();
    const double seconds =
        summary_seconds >= 1 || summary_rate == 0 ? summary_seconds : cases / summary_rate;
    const double rate = seconds > 0 ? cases / seconds : 0;
    state.SetIterationTime(seconds);
    state.counters["cases"] = cases;
    state.counters["cases_per_s"] = rate;
    state.counters["sent_again"] = static_cast<double>(LinesIn(record)) - cases;
    state.counters["cut_short"] = run.cut_short ? 1 : 0;
    if (unit.isEmpty()) {
      CorrectRuns()[in_flight] = {rate, seconds};
    } else if (const auto correct = CorrectRuns().find(in_flight); correct != CorrectRuns().end()) {
      state.counters["vs_correct"] = rate / correct->second.rate;
      state.counters["extra_s"] = seconds - correct->second.seconds;
    }
  }
}

// `lock_step`: lock-step as well as 16 and 64 in flight.
void Register(const char* name, const QStringList& unit, bool lock_step) {
  auto* benchmark = benchmark::RegisterBenchmark(name, BM_FaultyUnit, unit);
  if (lock_step) benchmark->Arg(1);
  benchmark->Arg(16)->Arg(64)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace fpw

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  // The correct unit first, at every in-flight the others use: they are set beside it.
  fpw::Register("Correct", {}, true);
  fpw::Register("EveryAnswerOneUlpOff", {"--wrong-every", "1"}, false);
  fpw::Register("EveryAnswerSignFlipped", {"--flip-sign-every", "1"}, false);
  fpw::Register("DropEvery100", {"--drop-every", "100"}, true);
  fpw::Register("RepeatEvery100", {"--duplicate-every", "100"}, true);
  fpw::Register("EveryAnswerTwice", {"--duplicate-every", "1"}, true);
  fpw::Register("EveryAnswerNaN", {"--answer-constant", "7FC00000"}, false);
  fpw::Register("EveryAnswerEqual", {"--answer-constant", "3F800000"}, false);
  fpw::Register("StallOnce2500ms",
                {"--stall-after", "5000", "--stall-ms", "2500", "--stall-stops-reading"}, false);
  fpw::Register("Chatter20ms", {"--chatter-ms", "20"}, false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
