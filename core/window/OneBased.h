#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace fpw {

// A fixed array indexed from 1 to N, so that code reads like its formulas:
// `slot.Bits(1)` is the sign bit, `slot.Nibbles(8)` the least significant digit.
template <typename T, int N>
class OneBased {
 public:
  static constexpr int kSize = N;

  constexpr T& operator()(int i) {
    assert(i >= 1 && i <= N);
    return elements_[static_cast<std::size_t>(i - 1)];
  }
  constexpr const T& operator()(int i) const {
    assert(i >= 1 && i <= N);
    return elements_[static_cast<std::size_t>(i - 1)];
  }

  friend constexpr bool operator==(const OneBased&, const OneBased&) = default;

 private:
  std::array<T, N> elements_{};
};

}  // namespace fpw
