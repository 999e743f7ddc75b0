// The expected result of + - * / with its flags against the host's own binary32 operation
// in the same rounding mode, on the same random patterns, and the ratio of their times.
// The host has no near_maxMag or odd; the model's runs in those modes are set against the
// host's near_even. On a busy machine
//   --benchmark_repetitions=12 --benchmark_enable_random_interleaving=true
// exposes both sides to the same disturbance, and the ratios take the medians.
#include <benchmark/benchmark.h>

#include <bit>
#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/bench/HostRounding.h"
#include "core/model/ExceptionFlags.h"
#include "core/model/ExpectedResult.h"
#include "core/model/OperationCase.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"

namespace fpw {
namespace {

constexpr std::size_t kPatterns = 4096;  // a power of two, indexed by masking
constexpr char kOperators[] = {'+', '-', '*', '/'};

struct Operands {
  std::vector<std::uint32_t> a, b;
};

const Operands& UniformOperands() {
  static const Operands operands = [] {
    std::mt19937_64 engine(20261222);
    Operands drawn;
    for (std::size_t i = 0; i < kPatterns; ++i) {
      const std::uint64_t bits = engine();
      drawn.a.push_back(static_cast<std::uint32_t>(bits >> 32));
      drawn.b.push_back(static_cast<std::uint32_t>(bits));
    }
    return drawn;
  }();
  return operands;
}

template <char kOp>
float HostOperation(float a, float b) {
  if constexpr (kOp == '+') return a + b;
  if constexpr (kOp == '-') return a - b;
  if constexpr (kOp == '*') return a * b;
  return a / b;
}

template <char kOp>
void BM_Host(benchmark::State& state, Rounding rounding) {
  const Operands& operands = UniformOperands();
  std::vector<float> a, b;
  for (std::size_t i = 0; i < kPatterns; ++i) {
    a.push_back(std::bit_cast<float>(operands.a[i]));
    b.push_back(std::bit_cast<float>(operands.b[i]));
  }
  const ScopedHostRounding host_rounding(rounding);
  std::size_t i = 0;
  for (auto _ : state) {
    const std::size_t k = i++ & (kPatterns - 1);
    benchmark::DoNotOptimize(HostOperation<kOp>(a[k], b[k]));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Model(benchmark::State& state, char op, Rounding rounding) {
  const Operands& operands = UniformOperands();
  std::vector<OperationCase> cases;
  for (std::size_t i = 0; i < kPatterns; ++i) {
    cases.push_back({*OperationOfSymbol(op), {operands.a[i], operands.b[i], 0}});
  }
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        ExpectedWithFlags(cases[i++ & (kPatterns - 1)], Reading::kIeee, rounding));
  }
  state.SetItemsProcessed(state.iterations());
}

std::string RunName(const char* side, char op, Rounding rounding) {
  return std::string(side) + " " + op + " " + std::string(RoundingName(rounding));
}

// Prints as the console does, keeping each run's time for the ratios at the end; the
// median of repetitions where there are some.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Iteration || median) {
        times_[run.run_name.str()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nmodel time / host time (goal: 15 for + and -, 6 for *, 3.5 for /)\n");
    for (const char op : kOperators) {
      for (const Rounding rounding : kRoundings) {
        const auto model = times_.find(RunName("model", op, rounding));
        const Rounding host_rounding =
            HostMode(rounding) == FE_TONEAREST ? Rounding::kNearEven : rounding;
        const auto host = times_.find(RunName("host", op, host_rounding));
        if (model == times_.end() || host == times_.end() || host->second <= 0) continue;
        std::printf("  %c %-12s %6.2f%s\n", op, std::string(RoundingName(rounding)).c_str(),
                    model->second / host->second,
                    host_rounding != rounding ? "  (against the host's near_even)" : "");
      }
    }
  }

 private:
  std::map<std::string, double> times_;
};

template <char kOp>
void RegisterPair() {
  for (const Rounding rounding : kRoundings) {
    if (HostMode(rounding) != FE_TONEAREST || rounding == Rounding::kNearEven) {
      benchmark::RegisterBenchmark(RunName("host", kOp, rounding).c_str(), BM_Host<kOp>, rounding);
    }
    benchmark::RegisterBenchmark(RunName("model", kOp, rounding).c_str(), BM_Model, kOp, rounding);
  }
}

}  // namespace
}  // namespace fpw

int main(int argc, char** argv) {
  fpw::RegisterPair<'+'>();
  fpw::RegisterPair<'-'>();
  fpw::RegisterPair<'*'>();
  fpw::RegisterPair<'/'>();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  fpw::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
