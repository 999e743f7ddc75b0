#pragma once

#include <array>
#include <cstdint>

namespace fpw {

// The 32-bit integers that integer operands are built from, as kSignificands is for the
// significands of floats: zero, each single bit, runs of ones from the top, all ones with
// one zero, runs of ones from the bottom.
inline constexpr std::array<std::uint32_t, 124> kIntegerPatterns = [] {
  std::array<std::uint32_t, 124> table{};
  std::size_t next = 0;
  table[next++] = 0;
  for (int bit = 0; bit < 32; ++bit) table[next++] = std::uint32_t{1} << bit;
  for (int ones = 2; ones <= 32; ++ones) table[next++] = ~std::uint32_t{0} << (32 - ones);
  for (int zero = 1; zero < 32; ++zero) table[next++] = ~(std::uint32_t{1} << zero);
  for (int ones = 30; ones >= 2; --ones) table[next++] = ~std::uint32_t{0} >> (32 - ones);
  return table;
}();

}  // namespace fpw
