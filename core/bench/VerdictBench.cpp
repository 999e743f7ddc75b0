// Cases per second through the verdict model: the expected pattern by operator, reading
// and rounding, and the judgement of an answer.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/model/ExpectedPattern.h"
#include "core/model/Judge.h"
#include "core/model/OperationCase.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"

namespace fpw {
namespace {

constexpr std::size_t kCases = 4096;  // a power of two, indexed by masking

// The seed is fixed, so each operator and each run of the program gets the same operands. The
// result of OperationOfSymbol is dereferenced unchecked: `op` must be a symbol it knows.
std::vector<OperationCase> RandomCases(char op) {
  std::mt19937_64 engine(20261222);
  std::vector<OperationCase> cases(kCases);
  for (OperationCase& test_case : cases) {
    const std::uint64_t bits = engine();
    // One 64-bit draw gives both operands, A from the high half and B from the low; the third
    // stays 0, as these operators take two.
    test_case = {*OperationOfSymbol(op),
                 {static_cast<std::uint32_t>(bits >> 32), static_cast<std::uint32_t>(bits), 0}};
  }
  return cases;
}

// Arguments: the operator's index in "+-*/", the reading, the rounding.
void BM_ExpectedPattern(benchmark::State& state) {
  // The argument must be 0 to 3, an index into the four symbols. The cases are drawn before the
  // loop and so are not timed.
  const std::vector<OperationCase> cases = RandomCases("+-*/"[state.range(0)]);
  const Reading reading = static_cast<Reading>(state.range(1));
  const Rounding rounding = static_cast<Rounding>(state.range(2));
  state.SetLabel(std::string(1, "+-*/"[state.range(0)]) + " " + std::string(ReadingName(reading)) +
                 " " + std::string(RoundingName(rounding)));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ExpectedPattern(cases[i++ & (kCases - 1)], reading, rounding));
  }
  state.SetItemsProcessed(state.iterations());
}
// Every combination is run: 4 operators by 2 readings by 2 roundings, 16 rows.
BENCHMARK(BM_ExpectedPattern)
    ->ArgsProduct({{0, 1, 2, 3},
                   {static_cast<int>(Reading::kWorkbench), static_cast<int>(Reading::kIeee)},
                   {static_cast<int>(Rounding::kNearEven), static_cast<int>(Rounding::kMin)}});

void BM_Judge(benchmark::State& state) {
  const std::vector<OperationCase> cases = RandomCases('+');
  std::size_t i = 0;
  for (auto _ : state) {
    const OperationCase& test_case = cases[i++ & (kCases - 1)];
    // The two random operands stand in for the patterns to be judged, so the loop times Judge
    // without computing an expected result, and equal pairs hardly occur.
    benchmark::DoNotOptimize(
        Judge(test_case.operands[0], test_case.operands[1], Reading::kIeee, 4));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Judge);

}  // namespace
}  // namespace fpw
