#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace fpw::fuzz {

// The bytes from `begin` on as little-endian UTF-16 code units, unpaired surrogates
// included; an odd last byte is dropped.
inline std::u16string Utf16Units(const std::uint8_t* data, std::size_t size,
                                 std::size_t begin = 0) {
  std::u16string units;
  for (std::size_t i = begin; i + 1 < size; i += 2) {
    units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  }
  return units;
}

// Where a reader's chunks end: the whole stream at once for seed 0, otherwise pieces of 1 to
// 32 bytes whose lengths follow from the seed, so a failing input replays its cuts.
class ChunkCutter {
 public:
  explicit ChunkCutter(std::uint8_t seed) : seed_(seed), state_(seed) {}

  // The length of the next chunk of a stream with `remaining` bytes left.
  std::size_t NextLength(std::size_t remaining) {
    if (seed_ == 0) return remaining;
    state_ = state_ * 1103515245u + 12345u;
    return std::min<std::size_t>(remaining, 1 + (state_ >> 16) % 32);
  }

 private:
  std::uint8_t seed_;
  std::uint32_t state_;
};

}  // namespace fpw::fuzz
