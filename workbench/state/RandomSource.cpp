#include "workbench/state/RandomSource.h"

#include <chrono>
#include <limits>

namespace fpw {
namespace {

constexpr std::uint64_t kGoldenGamma = 0x9E3779B97F4A7C15u;

// The SplitMix64 finaliser: a bijection that spreads every input bit over the output.
std::uint64_t Mix64(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

}  // namespace

std::uint64_t MonotonicTicks() {
  const auto since_epoch = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count());
}

RandomSource::RandomSource(TickSource ticks) : ticks_(ticks), state_(Mix64(ticks())) {}

void RandomSource::Reseed() {
  // Mix64 is a bijection, so two different running states stay different under the
  // same tick.
  state_ = Mix64(state_ ^ ticks_());
}

float RandomSource::NextUniform() { return static_cast<float>(Next64() >> 40) * 0x1p-24f; }

std::uint64_t RandomSource::NextBelow(std::uint64_t bound) {
  // Rejects the top partial block of the 64-bit range so that every result is equally
  // likely.
  const std::uint64_t limit =
      std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % bound;
  std::uint64_t draw = Next64();
  while (draw >= limit) draw = Next64();
  return draw % bound;
}

std::uint64_t RandomSource::Next64() {
  state_ += kGoldenGamma;
  return Mix64(state_);
}

}  // namespace fpw
