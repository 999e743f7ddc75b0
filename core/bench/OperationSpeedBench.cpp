// Every operation through ExpectedOperation, as a run judges its cases, against the host's
// own instruction for it, interleaved: each round times the host on 4,096 cases and then the
// model on the same 4,096 (three in four drawn as uniform patterns, one in four edge
// operands), in the same rounding mode. The counters are medians of the rounds: host_ns and
// model_ns per case, and x_host, the model's time over the host's within a round. rem has no
// host instruction; its row sets it against the model's own div (x_div).
//   fpw_operation_speed_bench --benchmark_filter=sqrt --benchmark_min_time=2
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "core/bench/HostRounding.h"
#include "core/cases/EdgeOperand.h"
#include "core/cases/UniformCases.h"
#include "core/model/ExpectedOperation.h"
#include "core/model/Operation.h"

namespace fpw {
namespace {

constexpr std::size_t kCases = 4096;
constexpr int kPassesPerRound = 4;  // 16,384 cases a side: a round of some 10 to 200 us

std::vector<OperationCase> MixedCases(Operation operation) {
  std::vector<OperationCase> cases;
  UniformCases uniform(20270103, {operation});
  EdgeRandom random(20270103);
  while (cases.size() < kCases) {
    OperationCase test_case = *uniform.Next();
    if (cases.size() % 4 == 3) {
      for (std::uint32_t& operand : test_case.operands) operand = DrawEdgeOperand(random);
    }
    cases.push_back(test_case);
  }
  return cases;
}

float F(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// sqrt, min, max, f2i and f2u as the x86-64 instructions; elsewhere as the C library has them.
#if defined(__x86_64__)
float HostSqrt(float a) { return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(a))); }
float HostMin(float a, float b) { return _mm_cvtss_f32(_mm_min_ss(_mm_set_ss(a), _mm_set_ss(b))); }
float HostMax(float a, float b) { return _mm_cvtss_f32(_mm_max_ss(_mm_set_ss(a), _mm_set_ss(b))); }
std::int32_t HostToInt32(float a) { return _mm_cvtss_si32(_mm_set_ss(a)); }
std::int64_t HostToInt64(float a) { return _mm_cvtss_si64(_mm_set_ss(a)); }
#else
float HostSqrt(float a) { return std::sqrt(a); }
float HostMin(float a, float b) { return std::fmin(a, b); }
float HostMax(float a, float b) { return std::fmax(a, b); }
std::int32_t HostToInt32(float a) { return static_cast<std::int32_t>(std::lrint(a)); }
std::int64_t HostToInt64(float a) { return std::llrint(a); }
#endif

// The host's instruction for the operation, its result as 32 bits; 0 where it has none.
// The rounding mode is the thread's; -frounding-math keeps every one at run time. fma and
// rint are the C library's, which takes the instruction where the processor has one.
std::uint32_t Host(Operation operation, const OperationCase& c) {
  const auto [a, b, d] = c.operands;
  switch (operation) {
    case Operation::kAdd:
      return std::bit_cast<std::uint32_t>(F(a) + F(b));
    case Operation::kSubtract:
      return std::bit_cast<std::uint32_t>(F(a) - F(b));
    case Operation::kMultiply:
      return std::bit_cast<std::uint32_t>(F(a) * F(b));
    case Operation::kDivide:
      return std::bit_cast<std::uint32_t>(F(a) / F(b));
    case Operation::kSqrt:
      return std::bit_cast<std::uint32_t>(HostSqrt(F(a)));
    case Operation::kFma:
      return std::bit_cast<std::uint32_t>(std::fma(F(a), F(b), F(d)));
    case Operation::kMin:
      return std::bit_cast<std::uint32_t>(HostMin(F(a), F(b)));
    case Operation::kMax:
      return std::bit_cast<std::uint32_t>(HostMax(F(a), F(b)));
    case Operation::kEq:
    case Operation::kEqSignaling:
      return F(a) == F(b);
    case Operation::kLt:
    case Operation::kLtQuiet:
      return F(a) < F(b);
    case Operation::kLe:
    case Operation::kLeQuiet:
      return F(a) <= F(b);
    case Operation::kF2i:
      return static_cast<std::uint32_t>(HostToInt32(F(a)));
    case Operation::kF2u:
      return static_cast<std::uint32_t>(HostToInt64(F(a)));
    case Operation::kI2f:
      return std::bit_cast<std::uint32_t>(static_cast<float>(static_cast<std::int32_t>(a)));
    case Operation::kU2f:
      return std::bit_cast<std::uint32_t>(static_cast<float>(a));
    case Operation::kRint:
      return std::bit_cast<std::uint32_t>(std::rint(F(a)));
    case Operation::kNearbyint:
      return std::bit_cast<std::uint32_t>(std::nearbyint(F(a)));
    case Operation::kRem:
      break;
  }
  return 0;
}

using Clock = std::chrono::steady_clock;

// The time per case of `passes` passes over the cases.
template <typename Side>
double NanosecondsPerCase(const std::vector<OperationCase>& cases, const Side& side) {
  const Clock::time_point start = Clock::now();
  for (int pass = 0; pass < kPassesPerRound; ++pass) {
    for (const OperationCase& test_case : cases) benchmark::DoNotOptimize(side(test_case));
  }
  const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
  return elapsed.count() / (kPassesPerRound * static_cast<double>(cases.size()));
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Arguments: the operation's row in kOperations, the rounding's in kRoundings.
void BM_AgainstHost(benchmark::State& state) {
  const auto operation = static_cast<Operation>(state.range(0));
  const auto rounding = static_cast<Rounding>(state.range(1));
  const bool has_host = operation != Operation::kRem;
  // rem's reference is the model's own div on the same operands.
  const Operation reference = has_host ? operation : Operation::kDivide;
  const std::vector<OperationCase> cases = MixedCases(operation);
  std::vector<OperationCase> reference_cases = cases;
  for (OperationCase& test_case : reference_cases) test_case.operation = reference;
  state.SetLabel(std::string(InfoOf(operation).name) + " " + std::string(RoundingName(rounding)));

  // The pattern copied out of the result, as CaseJudge takes it.
  const auto model = [&](const OperationCase& test_case) {
    return ExpectedOperation(test_case, Reading::kIeee, rounding).pattern;
  };
  const auto host = [&](const OperationCase& test_case) {
    return has_host ? Host(operation, test_case)
                    : *ExpectedOperation(test_case, Reading::kIeee, rounding).pattern;
  };
  const ScopedHostRounding host_rounding(rounding);
  std::vector<double> host_ns, model_ns, ratios;
  for (auto _ : state) {
    const double host_time = NanosecondsPerCase(reference_cases, host);
    const double model_time = NanosecondsPerCase(cases, model);
    host_ns.push_back(host_time);
    model_ns.push_back(model_time);
    ratios.push_back(model_time / host_time);
    state.SetIterationTime(model_time * 1e-9 * kPassesPerRound * kCases);
  }
  state.counters["host_ns"] = Median(host_ns);
  state.counters["model_ns"] = Median(model_ns);
  state.counters[has_host ? "x_host" : "x_div"] = Median(ratios);
  state.SetItemsProcessed(state.iterations() * kPassesPerRound * kCases);
}

void Roundings(benchmark::internal::Benchmark* benchmark) {
  for (std::size_t op = 0; op < kOperations.size(); ++op) {
    for (const Rounding rounding : kHostRoundings) {
      benchmark->Args({static_cast<std::int64_t>(op), static_cast<std::int64_t>(rounding)});
    }
  }
}
BENCHMARK(BM_AgainstHost)->Apply(Roundings)->UseManualTime();

}  // namespace
}  // namespace fpw

BENCHMARK_MAIN();
