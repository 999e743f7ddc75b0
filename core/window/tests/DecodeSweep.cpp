// Decodes every one of the 2^32 patterns through the whole chain (hex text, nibbles, bits,
// decoded fields) and compares each with the oracle. Prints the mismatches, the run time
// and the rate; exits with 1 when any pattern mismatched.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "core/window/OperandSlot.h"
#include "core/window/tests/DecodeOracle.h"
#include "testing/DecodeChain.h"

namespace {

constexpr std::uint64_t kPatternCount = std::uint64_t{1} << 32;
constexpr std::size_t kMaxReported = 20;
// 4096 chunks of 2^20 patterns: small enough to even out the threads, large enough that
// taking one costs nothing beside decoding it. Even, so that no pair straddles two chunks.
constexpr std::uint64_t kChunkSize = std::uint64_t{1} << 20;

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
  if (count > 0) mismatches.Add(count, found);
}

// Takes chunks from `next` until none is left, so that a thread slowed down by other work
// on its core takes fewer chunks instead of holding up the end of the run.
void SweepChunks(std::atomic<std::uint64_t>& next, Mismatches& mismatches) {
  for (std::uint64_t begin = next.fetch_add(kChunkSize, std::memory_order_relaxed);
       begin < kPatternCount; begin = next.fetch_add(kChunkSize, std::memory_order_relaxed)) {
    SweepRange(begin, begin + kChunkSize, mismatches);
  }
}

}  // namespace

int main() {
  const unsigned thread_count = std::max(1u, std::thread::hardware_concurrency());
  Mismatches mismatches;
  std::atomic<std::uint64_t> next{0};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < thread_count; ++i) {
    threads.emplace_back(SweepChunks, std::ref(next), std::ref(mismatches));
  }
  for (std::thread& thread : threads) thread.join();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

  std::sort(mismatches.first.begin(), mismatches.first.end());
  for (const std::uint32_t bits : mismatches.first) {
    std::printf("mismatch: %08" PRIX32 "\n", bits);
  }
  std::printf("%" PRIu64 " mismatches in %" PRIu64 " patterns, %zu threads\n", mismatches.count,
              kPatternCount, threads.size());
  std::printf("%.1f s, %.3g patterns/s\n", elapsed.count(),
              static_cast<double>(kPatternCount) / elapsed.count());
  return mismatches.count == 0 ? 0 : 1;
}
