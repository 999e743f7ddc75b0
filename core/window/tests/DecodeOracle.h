#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "core/window/OperandSlot.h"

namespace fpw::test_support {

// What a slot decoded from `bits` must hold, worked out without the decoder: the hardware's
// own float for exponent fields 1..254, where the normalised reading is the IEEE one, and
// sign * (1 + fraction / 2^23) * 2^(field - 127) from the integer fields for 0 and 255,
// where the hardware would read a zero, subnormal, infinity or NaN.
struct OracleFields {
  std::int16_t sign;
  std::int16_t exponent;
  double mantissa;
  double value;
};

inline OracleFields Oracle(std::uint32_t bits) {
  const std::uint32_t field = (bits >> 23) & 0xFFu;
  const std::uint32_t fraction = bits & 0x7FFFFFu;
  OracleFields fields;
  fields.sign = (bits >> 31) != 0 ? std::int16_t{-1} : std::int16_t{1};
  fields.exponent = static_cast<std::int16_t>(static_cast<int>(field) - 127);
  fields.mantissa = std::ldexp(static_cast<double>(0x800000u | fraction), -23);
  if (field != 0 && field != 255) {
    fields.value = static_cast<double>(std::bit_cast<float>(bits));
  } else {
    fields.value = fields.sign * std::ldexp(static_cast<double>(0x800000u | fraction),
                                            static_cast<int>(field) - 127 - 23);
  }
  return fields;
}

// True when the slot's decoded fields are exactly those of the oracle.
inline bool MatchesOracle(std::uint32_t bits, const OperandSlot& slot) {
  const OracleFields expected = Oracle(bits);
  return slot.Sign == expected.sign && slot.Exponent == expected.exponent &&
         slot.Mantissa == expected.mantissa && slot.Value == expected.value;
}

}  // namespace fpw::test_support
