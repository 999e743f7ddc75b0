#pragma once

#include <cstdint>

#include "core/model/Binary32Operand.h"
#include "core/model/ExceptionFlags.h"
#include "core/model/ExpectedResult.h"
#include "core/model/PatternFields.h"

namespace fpw::expected_result_detail {

// What + - * / share. Only core/model/ExpectedResult.cpp includes the operations
// (AddSubtract.h, Multiply.h, Divide.h), and builds its table of them: each is a template
// instantiated for a reading and a rounding, all in that one file. Written for random
// operands as much as for edge cases: the ways that depend on the values (which operand is
// larger, a sum or a difference, how far apart) are selects, and the rare ones (infinities,
// NaNs, zeros) branch off early.

constexpr PackedResult kInvalid = PackedResult::Of(kDefaultNaN, kFlagInvalid);

inline PackedResult NaNResult(std::uint32_t a, std::uint32_t b) {
  return PackedResult::Of(
      kDefaultNaN, IsSignallingNaN(a) || IsSignallingNaN(b) ? kFlagInvalid : std::uint8_t{0});
}

constexpr std::uint32_t SignOf(bool negative) { return negative ? kSignBit : 0; }

// Both operands normal numbers of the ieee reading: neither zero, subnormal, infinite nor
// NaN. The operations take a shorter way for them.
constexpr bool BothNormal(std::uint32_t a, std::uint32_t b) {
  return ExponentField(a) - 1 < kFieldMask - 1 && ExponentField(b) - 1 < kFieldMask - 1;
}

}  // namespace fpw::expected_result_detail
