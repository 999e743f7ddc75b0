#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/model/OperationCase.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"

namespace fpw {

// Design faults of a binary32 unit, each in the arithmetic of one operation, as a checker
// should find and name them.
enum class SeededFault {
  kMulTiesToZero,          // products halfway between two patterns go toward zero
  kAddStickyLostBeyond24,  // + and -: an operand aligned more than 24 places down is
                           // dropped without setting the sticky bit
  kAddCarryLost,           // + and -: a rounding up from 1.11...1 loses its carry into the
                           // exponent, leaving 1.00...0 in the binade below
  kMulFlushSubnormal,      // ieee: subnormal products flushed to a zero of their sign
  kDivTruncate,            // quotients cut to 24 bits, never rounded
  kZeroSignMin,            // an exact zero sum of opposite operands is +0 even in min
  kInexactNever,           // the inexact flag is never raised
  kCount,
};

using SeededFaults = std::bitset<static_cast<std::size_t>(SeededFault::kCount)>;

// Every fault's name, and whether only the words dialect shows it (its answers carry the
// flags), in the order of the enum.
struct SeededFaultInfo {
  SeededFault fault;
  std::string_view name;
  bool needs_words;
};

// clang-format off
inline constexpr std::array<SeededFaultInfo, static_cast<std::size_t>(SeededFault::kCount)>
    kSeededFaultTable = {{
        {SeededFault::kMulTiesToZero,         "mul-ties-to-zero",          false},
        {SeededFault::kAddStickyLostBeyond24, "add-sticky-lost-beyond-24", false},
        {SeededFault::kAddCarryLost,          "add-carry-lost",            false},
        {SeededFault::kMulFlushSubnormal,     "mul-flush-subnormal",       false},
        {SeededFault::kDivTruncate,           "div-truncate",              false},
        {SeededFault::kZeroSignMin,           "zero-sign-min",             false},
        {SeededFault::kInexactNever,          "inexact-never",             true},
    }};
// clang-format on

// The names of the table in its order; ParseSeededFault gives nothing for any other name.
inline constexpr std::array<std::string_view, kSeededFaultTable.size()> kSeededFaultNames = [] {
  std::array<std::string_view, kSeededFaultTable.size()> names;
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kSeededFaultTable[i].name;
  return names;
}();

std::optional<SeededFault> ParseSeededFault(std::string_view name);
std::string_view SeededFaultName(SeededFault fault);
bool SeededFaultNeedsWords(SeededFault fault);
// Every name, in the order of SeededFault, one blank apart, as an option's words.
std::string_view SeededFaultWords();

// The answer of a unit with `faults` to a case whose right answer in the reading and
// rounding is `right`; faults change + - * / alone.
//   3F800001*3FC00000, near_even, mul-ties-to-zero: right 3FC00002 -> 3FC00001
//   3F800003*3FC00000, near_even, mul-ties-to-zero: right 3FC00004 -> 3FC00004 (even)
std::uint32_t FaultyAnswer(const OperationCase& test_case, Reading reading, Rounding rounding,
                           std::uint32_t right, const SeededFaults& faults);

// The exception flags of a unit with `faults` whose right flags are `right`.
//   01 (inexact), inexact-never -> 00     05 (inexact, overflow), inexact-never -> 04
std::uint8_t FaultyFlags(std::uint8_t right, const SeededFaults& faults);

}  // namespace fpw
