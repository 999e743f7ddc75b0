// `fpu-check vectors` on one core: level 2 of one operation with flags, TestFloat's lines,
// and the exhaustive f16 square roots and uniform f64 cases of the format model, written to
// /dev/null; lines per second. Its peak memory as a program is a row of
// fpw_streaming_memory_bench.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "check/cli/VectorsCommand.h"
#include "core/cases/EdgeCases.h"

namespace fpw {
namespace {

// Arguments: the operation's row in kOperations.
void BM_VectorsLevel2WithFlags(benchmark::State& state) {
  const auto operation = static_cast<Operation>(state.range(0));
  VectorsOptions options;
  options.cases.generator = CaseGenerator::kLevel2;
  options.cases.ops = std::string(InfoOf(operation).name);
  options.cases.reading = Reading::kIeee;
  options.cases.seed = 1;
  options.cases.seed_given = true;
  options.testfloat_format = true;
  std::FILE* out = std::fopen("/dev/null", "w");
  std::FILE* err = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    if (RunVectors(options, 1, out, err) != 0) state.SkipWithError("vectors failed");
  }
  std::fclose(out);
  std::fclose(err);
  state.SetLabel(std::string(InfoOf(operation).name));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(EdgeCases::CaseCount(
                                                   EdgeLevel::kTwo, operation)));
}
BENCHMARK(BM_VectorsLevel2WithFlags)
    ->Arg(static_cast<int>(Operation::kAdd))
    ->Arg(static_cast<int>(Operation::kMultiply))
    ->Arg(static_cast<int>(Operation::kDivide))
    ->Unit(benchmark::kMillisecond);

// The format and the operation as --op names it; the cases are every sqrt of f16, and
// 65,536 uniform ones of f64.
void BM_VectorsInFormat(benchmark::State& state, Format format, const char* op) {
  VectorsOptions options;
  options.format = format;
  options.format_ops = op;
  options.cases.generator =
      format == Format::kF64 ? CaseGenerator::kUniform : CaseGenerator::kExhaustive;
  options.cases.cases = 65536;
  options.cases.seed = 1;
  std::FILE* out = std::fopen("/dev/null", "w");
  std::FILE* err = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    if (RunVectors(options, 1, out, err) != 0) state.SkipWithError("vectors failed");
  }
  std::fclose(out);
  std::fclose(err);
  state.SetItemsProcessed(state.iterations() * 65536);
}
BENCHMARK_CAPTURE(BM_VectorsInFormat, f16_sqrt_exhaustive, Format::kF16, "sqrt")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VectorsInFormat, f64_add_uniform, Format::kF64, "add")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VectorsInFormat, f64_div_uniform, Format::kF64, "div")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fpw

BENCHMARK_MAIN();
