#pragma once

#include <cstdint>

namespace fpw {

// The nanoseconds of the monotonic clock.
std::uint64_t MonotonicTicks();

// A pseudo-random generator that is reseeded from a clock before every draw. A reseed
// mixes the clock's tick into the running state instead of replacing it, so draws that
// follow one another within one tick still differ.
class RandomSource {
 public:
  using TickSource = std::uint64_t (*)();

  explicit RandomSource(TickSource ticks = MonotonicTicks);

  void Reseed();

  // A uniform single-precision draw in [0, 1): 24 random bits, so every value is exact.
  float NextUniform();

  // A uniform whole number in [0, bound); `bound` must be positive.
  std::uint64_t NextBelow(std::uint64_t bound);

 private:
  std::uint64_t Next64();

  TickSource ticks_;
  std::uint64_t state_;
};

}  // namespace fpw
