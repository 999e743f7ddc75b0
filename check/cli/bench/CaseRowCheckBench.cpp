// What checking a report's rows against the run's generator costs a resume or a merge:
// the rows of a level 2 run in case order, and out of order by a window of in-flight
// cases, as several ports leave them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "check/run/CaseRowCheck.h"
#include "check/run/RunCases.h"

namespace fpw {
namespace {

RunManifest::Identity Level2(std::uint64_t cases) {
  RunManifest::Identity identity;
  identity.seed = 7;
  identity.generator = "level2";
  identity.ops = "+-*/";
  identity.cases = cases;
  return identity;
}

void RowsOfTheRun(benchmark::State& state) {
  const auto cases = static_cast<std::uint64_t>(state.range(0));
  const std::size_t window = static_cast<std::size_t>(state.range(1));
  // The rows, made once from the generator, then shuffled within each window.
  std::vector<CaseResult> rows;
  const std::unique_ptr<NumberedCases> source = GeneratedCasesOf(Level2(cases));
  while (const std::optional<NumberedCase> numbered = source->Next()) {
    CaseResult row;
    row.number = numbered->number;
    row.test_case = numbered->test_case;
    rows.push_back(row);
  }
  for (std::size_t start = 0; start + window <= rows.size(); start += window) {
    std::reverse(rows.begin() + static_cast<std::ptrdiff_t>(start),
                 rows.begin() + static_cast<std::ptrdiff_t>(start + window));
  }
  for (auto _ : state) {
    CaseRowCheck check(GeneratedCasesOf(Level2(cases)));
    bool all_good = true;
    for (const CaseResult& row : rows) all_good = all_good && !check.Check(row);
    benchmark::DoNotOptimize(all_good);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows.size()));
}
BENCHMARK(RowsOfTheRun)
    ->Args({1'000'000, 1})
    ->Args({1'000'000, 256})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fpw

BENCHMARK_MAIN();
