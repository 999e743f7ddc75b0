// What explaining costs a run per case, beside the expected pattern every case already
// needs: the features of a case, and adding it to the statements.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/cases/CasesInTurn.h"
#include "core/explain/CaseFeatures.h"
#include "core/explain/FailureStatements.h"
#include "core/model/ExpectedPattern.h"

namespace fpw {
namespace {

constexpr std::size_t kSampleSize = 4096;  // a power of two, indexed by masking

std::vector<OperationCase> LevelOneCases() {
  CasesInTurn source = LevelCases(
      EdgeLevel::kOne,
      {Operation::kAdd, Operation::kSubtract, Operation::kMultiply, Operation::kDivide}, 1);
  std::vector<OperationCase> cases(kSampleSize);
  for (OperationCase& test_case : cases) test_case = *source.Next();
  return cases;
}

void BM_ExpectedPatternOfLevelOne(benchmark::State& state) {
  const std::vector<OperationCase> cases = LevelOneCases();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        ExpectedPattern(cases[i++ & (kSampleSize - 1)], Reading::kIeee, Rounding::kNearEven));
  }
}
BENCHMARK(BM_ExpectedPatternOfLevelOne);

void BM_CaseFeatures(benchmark::State& state) {
  const std::vector<OperationCase> cases = LevelOneCases();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        CaseFeatures(cases[i++ & (kSampleSize - 1)], Reading::kIeee, Rounding::kNearEven));
  }
}
BENCHMARK(BM_CaseFeatures);

// A passing case and a failing one in turn, each with its features.
void BM_StatementsAdd(benchmark::State& state) {
  const std::vector<OperationCase> cases = LevelOneCases();
  std::vector<FeatureSet> features;
  for (const OperationCase& test_case : cases) {
    features.push_back(CaseFeatures(test_case, Reading::kIeee, Rounding::kNearEven));
  }
  FailureStatements statements;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::size_t at = i++ & (kSampleSize - 1);
    statements.Add(cases[at], features[at], (at & 1) != 0);
  }
  benchmark::DoNotOptimize(statements.failures());
}
BENCHMARK(BM_StatementsAdd);

}  // namespace
}  // namespace fpw
