// Decodes every one of the 2^32 patterns through the whole chain (hex text, nibbles, bits,
// decoded fields) and compares each with the oracle. Prints the mismatches, the run time
// and the rate; exits with 1 when any pattern mismatched.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "core/OperandSlot.h"
#include "core/tests/DecodeChain.h"
#include "core/tests/DecodeOracle.h"

namespace {

constexpr std::uint64_t kPatternCount = std::uint64_t{1} << 32;
constexpr std::size_t kMaxReported = 20;

struct Mismatches {
  std::mutex mutex;
  std::uint64_t count = 0;
  std::vector<std::uint32_t> first;

  void Add(std::uint64_t count_in_range, const std::vector<std::uint32_t>& patterns) {
    const std::lock_guard lock(mutex);
    count += count_in_range;
    for (const std::uint32_t bits : patterns) {
      if (first.size() < kMaxReported) first.push_back(bits);
    }
  }
};

// Patterns [begin, end), an even count, decoded two at a time as slots A and B.
void SweepRange(std::uint64_t begin, std::uint64_t end, Mismatches& mismatches) {
  fpw::OperandSlot a;
  fpw::OperandSlot b;
  std::uint64_t count = 0;
  std::vector<std::uint32_t> found;
  for (std::uint64_t pattern = begin; pattern < end; pattern += 2) {
    const auto a_bits = static_cast<std::uint32_t>(pattern);
    const auto b_bits = static_cast<std::uint32_t>(pattern + 1);
    fpw::test_support::DecodeThroughChain(a_bits, b_bits, a, b);
    for (const auto& [bits, slot] : {std::pair{a_bits, &a}, std::pair{b_bits, &b}}) {
      if (fpw::test_support::MatchesOracle(bits, *slot)) continue;
      ++count;
      if (found.size() < kMaxReported) found.push_back(bits);
    }
  }
  mismatches.Add(count, found);
}

}  // namespace

int main() {
  const unsigned thread_count = std::max(1u, std::thread::hardware_concurrency());
  // Each range starts and ends on an even pattern so that pairs never straddle two ranges.
  const std::uint64_t range = (kPatternCount / thread_count + 1) & ~std::uint64_t{1};

  Mismatches mismatches;
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (std::uint64_t begin = 0; begin < kPatternCount; begin += range) {
    threads.emplace_back(SweepRange, begin, std::min(begin + range, kPatternCount),
                         std::ref(mismatches));
  }
  for (std::thread& thread : threads) thread.join();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

  for (const std::uint32_t bits : mismatches.first) {
    std::printf("mismatch: %08" PRIX32 "\n", bits);
  }
  std::printf("%" PRIu64 " mismatches in %" PRIu64 " patterns, %zu threads\n", mismatches.count,
              kPatternCount, threads.size());
  std::printf("%.1f s, %.3g patterns/s\n", elapsed.count(),
              static_cast<double>(kPatternCount) / elapsed.count());
  return mismatches.count == 0 ? 0 : 1;
}
