#pragma once

#include <cstdint>
#include <random>

namespace fpw {

// The random numbers of the edge-weighted generators: a 64-bit Mersenne Twister, whose
// output the C++ standard fixes, reduced to ranges by arithmetic of its own rather than by
// the library's distributions (which differ between standard libraries). The same seed
// gives the same draws on every machine.
class EdgeRandom {
 public:
  explicit EdgeRandom(std::uint64_t seed) : engine_(seed) {}

  // A whole number in [0, count), count at least 1.
  std::uint32_t Below(std::uint32_t count);
  std::uint32_t Bits32();

 private:
  std::mt19937_64 engine_;
};

// How a random edge operand is made. Its sign and exponent field come from the table of
// drawn exponents or from a window around the bias; its significand is the sum of two
// table significands or 23 random bits.
enum class OperandKind {
  kTableExponentSumSignificand,      // 3 draws in 8
  kTableExponentRandomSignificand,   // 1 in 8
  kWindowExponentSumSignificand,     // 3 in 8
  kWindowExponentRandomSignificand,  // 1 in 8; with the widest window, a uniform pattern
};

OperandKind DrawOperandKind(EdgeRandom& random);
std::uint32_t DrawOperand(OperandKind kind, EdgeRandom& random);

// An operand of a kind drawn by DrawOperandKind.
std::uint32_t DrawEdgeOperand(EdgeRandom& random);

}  // namespace fpw
