// The expected result with flags of every operation, beside binary32 division, on uniform
// and on edge-weighted operands; and the speed of the new generators. Square roots take positive
// operands, so that they reach the root rather than the invalid result of a negative number.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/cases/EdgeCases.h"
#include "core/cases/EdgeOperand.h"
#include "core/cases/ExhaustiveCases.h"
#include "core/cases/UniformCases.h"
#include "core/model/ExpectedOperation.h"

namespace fpw {
namespace {

constexpr std::size_t kCases = 4096;  // a power of two, indexed by masking

enum class Operands { kUniform, kEdge };

std::vector<OperationCase> Cases(Operation operation, Operands operands) {
  std::vector<OperationCase> cases;
  UniformCases uniform(20261222, {operation});
  EdgeRandom random(20261222);
  while (cases.size() < kCases) {
    OperationCase test_case = *uniform.Next();
    if (operands == Operands::kEdge) {
      for (std::uint32_t& operand : test_case.operands) operand = DrawEdgeOperand(random);
    }
    if (operation == Operation::kSqrt) test_case.operands[0] &= 0x7FFFFFFFu;
    cases.push_back(test_case);
  }
  return cases;
}

// Arguments: the operation's row in kOperations, the operands.
void BM_ExpectedOperation(benchmark::State& state) {
  const auto operation = static_cast<Operation>(state.range(0));
  const auto operands = static_cast<Operands>(state.range(1));
  const std::vector<OperationCase> cases = Cases(operation, operands);
  state.SetLabel(std::string(InfoOf(operation).name) +
                 (operands == Operands::kUniform ? " uniform" : " edge"));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ExpectedOperation(cases[i++ & (kCases - 1)], Reading::kIeee,
                                               Rounding::kNearEven, Platform()));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExpectedOperation)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kOperations.size() - 1, 1), {0, 1}});

// The exhaustive walk in a seeded order, one case at a time from a counter.
void BM_ExhaustiveCases(benchmark::State& state) {
  ExhaustiveCases cases({Operation::kSqrt}, 7);
  for (auto _ : state) benchmark::DoNotOptimize(cases.Next());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExhaustiveCases);

// Level 1 of a three-operand operation: walked triples among random edge operands.
void BM_EdgeCases(benchmark::State& state) {
  EdgeCases cases(EdgeLevel::kOne, Operation::kFma, 7);
  for (auto _ : state) {
    std::optional<OperationCase> next = cases.Next();
    if (!next) {
      cases = EdgeCases(EdgeLevel::kOne, Operation::kFma, 7);
      next = cases.Next();
    }
    benchmark::DoNotOptimize(next);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EdgeCases);

}  // namespace
}  // namespace fpw
