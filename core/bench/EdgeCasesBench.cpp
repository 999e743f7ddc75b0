// Cases per second from the edge-weighted generators, so that a level 2 run of all four
// operators (about 30 million cases) is seen to be bound by the line, not by its source.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/cases/CasesInTurn.h"

namespace fpw {
namespace {

// Argument: 1 or 2, the level.
void BM_EdgeCases(benchmark::State& state) {
  const EdgeLevel level = state.range(0) == 1 ? EdgeLevel::kOne : EdgeLevel::kTwo;
  const std::vector<Operation> operations = {Operation::kAdd, Operation::kSubtract,
                                             Operation::kMultiply, Operation::kDivide};
  CasesInTurn cases = LevelCases(level, operations, 1);
  for (auto _ : state) {
    std::optional<OperationCase> next = cases.Next();
    if (!next) {
      state.PauseTiming();
      cases = LevelCases(level, operations, 1);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(next);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EdgeCases)->Arg(1)->Arg(2);

}  // namespace
}  // namespace fpw
