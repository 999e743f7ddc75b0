// The cost of the short decimal text beside the bare 15-digit conversion it is built on,
// and of decoding a hex text into a value.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/window/FormatShort.h"
#include "core/window/HexPattern.h"
#include "core/window/OperandSlot.h"
#include "core/window/Operators.h"
#include "testing/DecodeChain.h"

namespace fpw {
namespace {

constexpr std::size_t kSampleSize = 4096;  // a power of two, indexed by masking

std::vector<std::uint32_t> RandomPatterns() {
  std::mt19937 generator(20240601);
  std::vector<std::uint32_t> patterns(kSampleSize);
  for (std::uint32_t& bits : patterns) bits = static_cast<std::uint32_t>(generator());
  return patterns;
}

// What the window formats: half decoded values of random patterns, half results of a
// random operation on two of them.
std::vector<double> DisplayedValues() {
  const std::vector<std::uint32_t> patterns = RandomPatterns();
  std::vector<double> values;
  for (std::size_t i = 0; i < kSampleSize; i += 2) {
    const double a = test_support::DecodedValue(patterns[i]);
    const double b = test_support::DecodedValue(patterns[i + 1]);
    double result = 0;
    ApplyOperator(static_cast<std::int16_t>(patterns[i] % 4), a, b, result);
    values.push_back(a);
    values.push_back(result);
  }
  return values;
}

void BM_ToChars(benchmark::State& state) {
  const std::vector<double> values = DisplayedValues();
  std::size_t i = 0;
  char buffer[64];
  for (auto _ : state) {
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, values[i++ % kSampleSize],
                                         std::chars_format::general, 15);
    benchmark::DoNotOptimize(end);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ToChars);

void BM_FormatShort(benchmark::State& state) {
  const std::vector<double> values = DisplayedValues();
  std::size_t i = 0;
  for (auto _ : state) {
    std::string text = FormatShort(values[i++ % kSampleSize]);
    benchmark::DoNotOptimize(text.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatShort);

// Into a buffer on the stack, as the lower Calculate appends it: the figure to set beside
// BM_ToChars.
void BM_FormatShortInto(benchmark::State& state) {
  const std::vector<double> values = DisplayedValues();
  std::size_t i = 0;
  char buffer[kFormatShortMaxLength];
  for (auto _ : state) {
    char* end = FormatShortInto(values[i++ % kSampleSize], buffer);
    benchmark::DoNotOptimize(end);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatShortInto);

// Two patterns per iteration, as every command loads and decodes both slots.
void BM_DecodeChain(benchmark::State& state) {
  std::vector<std::array<char16_t, 8>> texts;
  for (const std::uint32_t bits : RandomPatterns()) texts.push_back(test_support::HexText(bits));
  OperandSlot a;
  OperandSlot b;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::array<char16_t, 8>& a_text = texts[i++ % kSampleSize];
    const std::array<char16_t, 8>& b_text = texts[i++ % kSampleSize];
    ParseHexPattern(std::u16string_view(a_text.data(), a_text.size()), a.Nibbles);
    ParseHexPattern(std::u16string_view(b_text.data(), b_text.size()), b.Nibbles);
    NibblesToBits(a.Nibbles, a.Bits);
    NibblesToBits(b.Nibbles, b.Bits);
    DecodeOperands(a, b);
    benchmark::DoNotOptimize(a.Value);
    benchmark::DoNotOptimize(b.Value);
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_DecodeChain);

}  // namespace
}  // namespace fpw

BENCHMARK_MAIN();
