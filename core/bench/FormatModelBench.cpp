// The format model per format and operation, on random patterns of the format in
// near_even on the default platform, beside the binary32 model on the same binary32
// patterns: the generic model's cost per format, and against the specialised one.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "core/formats/FormatModel.h"
#include "core/model/ExpectedOperation.h"

namespace fpw {
namespace {

constexpr std::size_t kPatterns = 4096;  // a power of two, indexed by masking

// Random patterns of the format: every class of value, as random bits give them.
const std::vector<std::uint64_t>& Patterns(Format format) {
  // Built once, on the first call, and shared by every benchmark after it, so the drawing falls
  // outside the timed loops. One engine runs through the formats in the order of kFormats:
  // inserting or moving a format changes the patterns of those drawn after it.
  static const std::array<std::vector<std::uint64_t>, kFormats.size()> patterns = [] {
    std::array<std::vector<std::uint64_t>, kFormats.size()> drawn;
    std::mt19937_64 engine(20270103);
    for (const FormatInfo& info : kFormats) {
      const FormatLayout f = LayoutOf(info.format);
      for (std::size_t i = 0; i < kPatterns; ++i) {
        // The enum value of the format picks the slot, here and in the return below, so the values
        // must lie below kFormats.size(). The mask clears the bits outside the layout's sign and
        // magnitude, so that a format narrower than 64 bits gets no stray high bits.
        drawn[static_cast<std::size_t>(info.format)].push_back(engine() &
                                                               (f.sign | f.magnitude_mask));
      }
    }
    return drawn;
  }();
  return patterns[static_cast<std::size_t>(format)];
}

// Times one operation of the format model; `to` differs from `format` only in the conversion rows
// registered below.
void BM_FormatModel(benchmark::State& state, Format format, FormatOperation operation, Format to) {
  const std::vector<std::uint64_t>& a = Patterns(format);
  const Platform platform;
  std::size_t i = 0;
  for (auto _ : state) {
    // Three neighbouring patterns are the operands, whatever number the operation takes. The mask
    // wraps the index: at i = 4095 they are patterns 4095, 0 and 1.
    const FormatCase test_case{
        operation, format, to, {a[i], a[(i + 1) & (kPatterns - 1)], a[(i + 2) & (kPatterns - 1)]}};
    benchmark::DoNotOptimize(ExpectedInFormat(test_case, Rounding::kNearEven, platform));
    i = (i + 1) & (kPatterns - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

// Takes the patterns that BM_FormatModel takes for kF32, in the same order and the same groups of
// three, so the two rows differ in the model and not in the operands.
void BM_Binary32Model(benchmark::State& state, Operation operation) {
  const std::vector<std::uint64_t>& a = Patterns(Format::kF32);
  const Platform platform;
  std::size_t i = 0;
  for (auto _ : state) {
    const OperationCase test_case{
        operation,
        {static_cast<std::uint32_t>(a[i]), static_cast<std::uint32_t>(a[(i + 1) & (kPatterns - 1)]),
         static_cast<std::uint32_t>(a[(i + 2) & (kPatterns - 1)])}};
    benchmark::DoNotOptimize(
        ExpectedOperation(test_case, Reading::kIeee, Rounding::kNearEven, platform));
    i = (i + 1) & (kPatterns - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

// Each entry is also cast to Operation for the binary32 rows, so an operation added here needs the
// same numeric value in both enums, or its Binary32Model row times another operation than its name
// says.
constexpr std::array<FormatOperation, 8> kTimed = {
    FormatOperation::kAdd,  FormatOperation::kMultiply, FormatOperation::kDivide,
    FormatOperation::kSqrt, FormatOperation::kFma,      FormatOperation::kRem,
    FormatOperation::kF2i,  FormatOperation::kLt};

// The initialiser is run for its side effect: it registers the rows during static initialisation,
// before the main of BENCHMARK_MAIN looks for benchmarks to run. The value itself carries nothing.
const bool kRegistered = [] {
  for (const FormatInfo& info : kFormats) {
    // Formats flagged eight_bit get no row per operation; the conversion table below is not
    // filtered by the flag.
    if (info.eight_bit) continue;
    for (const FormatOperation operation : kTimed) {
      benchmark::RegisterBenchmark(
          ("Format/" + std::string(info.name) + "/" + std::string(InfoOf(operation).name)).c_str(),
          BM_FormatModel, info.format, operation, info.format);
    }
  }
  for (const FormatOperation operation : kTimed) {
    benchmark::RegisterBenchmark(("Binary32Model/" + std::string(InfoOf(operation).name)).c_str(),
                                 BM_Binary32Model, static_cast<Operation>(operation));
  }
  // Pairs of source and destination, some narrowing (kF64 to kF32) and some widening (kF16 to
  // kF64), since rounding is needed only where the destination cannot hold the value.
  const std::array<std::array<Format, 2>, 6> conversions = {{{Format::kF32, Format::kF16},
                                                             {Format::kF64, Format::kF32},
                                                             {Format::kF16, Format::kF64},
                                                             {Format::kF32, Format::kE4m3},
                                                             {Format::kE4m3, Format::kF32},
                                                             {Format::kBf16, Format::kE5m2}}};
  for (const auto& [from, to] : conversions) {
    benchmark::RegisterBenchmark(
        ("Convert/" + std::string(InfoOf(from).name) + "_to_" + std::string(InfoOf(to).name))
            .c_str(),
        BM_FormatModel, from, FormatOperation::kConvert, to);
  }
  return true;
}();

}  // namespace
}  // namespace fpw

BENCHMARK_MAIN();
