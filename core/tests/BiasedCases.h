#pragma once

#include <array>
#include <cstdint>
#include <random>

#include "core/model/OperationCase.h"

namespace fpw::test_support {

// Cases whose exponents sit at the ends of the range, or close to each other, or at
// gaps around the 24 bits of a pattern and the 53 of a double, with fractions that make
// ties, carries and cancellations likely.
class BiasedCases {
 public:
  explicit BiasedCases(std::uint64_t seed) : engine_(seed) {}

  OperationCase Next() {
    static constexpr std::array<Operation, 4> kOperations = {
        Operation::kAdd, Operation::kSubtract, Operation::kMultiply, Operation::kDivide};
    OperationCase test_case;
    test_case.operation = kOperations[Bits(2)];
    const std::uint32_t a_field = Field();
    std::uint32_t& a = test_case.operands[0];
    std::uint32_t& b = test_case.operands[1];
    a = Pattern(a_field, Fraction());
    switch (Bits(2)) {
      case 0:
        b = Pattern(Field(), Fraction());
        break;
      case 1:
        b = Pattern(Near(a_field), Fraction());
        break;
      case 2:
        b = Pattern(Aimed(a_field, test_case.operation), Fraction());
        break;
      default:  // the same magnitude give or take a few units: cancellation, exact results
        b = (a ^ Bits(3)) ^ (Bits(1) << 31);
        break;
    }
    return test_case;
  }

 private:
  std::uint32_t Bits(int count) { return static_cast<std::uint32_t>(engine_() >> (64 - count)); }

  std::uint32_t Pattern(std::uint32_t field, std::uint32_t fraction) {
    return Bits(1) << 31 | field << 23 | fraction;
  }

  std::uint32_t Field() {
    static constexpr std::array<std::uint32_t, 16> kEdges = {
        0, 1, 2, 3, 24, 25, 103, 104, 126, 127, 128, 150, 152, 253, 254, 255};
    return Bits(1) != 0 ? kEdges[Bits(4)] : Bits(8);
  }

  std::uint32_t Fraction() {
    switch (Bits(3)) {
      case 0:
        return 0;
      case 1:
        return 0x7FFFFF;
      case 2:
        return 1u << (Bits(5) % 23) | Bits(1);
      case 3:
        return (1u << (Bits(5) % 24)) - 1;
      case 4:
        return 0x7FFFFF ^ ((1u << (Bits(5) % 24)) - 1);
      default:
        return Bits(23);
    }
  }

  // A field 0..255 from a wanted one, any field when it falls outside.
  std::uint32_t Clamped(int field) {
    return field >= 0 && field <= 255 ? static_cast<std::uint32_t>(field) : Field();
  }

  std::uint32_t Near(std::uint32_t field) {
    static constexpr std::array<int, 16> kGaps = {0,  0,  1,  2,  22, 23, 24, 25,
                                                  26, 27, 29, 30, 52, 53, 54, 60};
    const int gap = kGaps[Bits(4)];
    return Clamped(static_cast<int>(field) + (Bits(1) != 0 ? gap : -gap));
  }

  // A field that puts the binade of a product or quotient near an end of either range.
  std::uint32_t Aimed(std::uint32_t a_field, Operation operation) {
    static constexpr std::array<int, 16> kTargets = {-152, -151, -150, -149, -148, -140, -138, -130,
                                                     -128, -127, -126, -125, 126,  127,  128,  129};
    const int target = kTargets[Bits(4)];
    const int a_exponent = static_cast<int>(a_field) - 127;
    if (operation == Operation::kMultiply) return Clamped(target - a_exponent + 127);
    if (operation == Operation::kDivide) return Clamped(a_exponent - target + 127);
    return Near(a_field);
  }

  std::mt19937_64 engine_;
};

}  // namespace fpw::test_support
