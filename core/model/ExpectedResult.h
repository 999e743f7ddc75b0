#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#include "core/model/ExceptionFlags.h"
#include "core/model/OperationCase.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"

namespace fpw {

// The correctly rounded result of one operation and the IEEE 754 exception flags it
// raises (kFlagInexact and the others of core/model/ExceptionFlags.h). The pattern is nothing
// where the reading has no pattern for the result; the flags are 0 in the workbench
// reading, which has no exceptions.
//
// Written so that every read of a field, or of the pattern whole as a copy of the optional
// reads it, finds one earlier write that covers it: a read that spans two writes waits for
// both to retire (a failed store-to-load forward), and every operation's return paid that
// twice when the fields were written piece by piece and read back as words.
//   - A result is returned through memory that its caller owns, as the copy constructor is
//     user-provided; trivially copied, its 12 bytes would come back in two registers, which
//     compilers fill through the stack a byte and a word at a time.
//   - The pattern, with its presence, is written as one word (SetPattern).
struct ExpectedResult {
  constexpr ExpectedResult() = default;
  constexpr ExpectedResult(std::uint32_t result_pattern, std::uint8_t result_flags = 0)
      : flags(result_flags) {
    SetPattern(result_pattern);
  }
  constexpr ExpectedResult(std::optional<std::uint32_t> result_pattern,
                           std::uint8_t result_flags = 0)
      : flags(result_flags) {
    if (result_pattern) SetPattern(*result_pattern);
  }
  constexpr ExpectedResult(const ExpectedResult& other)
      : pattern(other.pattern), flags(other.flags) {}
  constexpr ExpectedResult& operator=(const ExpectedResult&) = default;

  std::optional<std::uint32_t> pattern;
  std::uint8_t flags = 0;

  friend bool operator==(const ExpectedResult&, const ExpectedResult&) = default;

 private:
  // The pattern and its presence in one write of a word: the pattern in the low 32 bits and
  // the presence in the byte above, the standard library's layout of the optional
  // (core/model/tests/ExpectedResultTest.cpp checks it). At compile time, where no word can be
  // written over an object, the optional takes the pattern as usual.
  constexpr void SetPattern(std::uint32_t value) {
    if (std::is_constant_evaluated()) {
      pattern = value;
      return;
    }
    static_assert(sizeof(pattern) == sizeof(std::uint64_t) &&
                  std::is_trivially_copyable_v<std::optional<std::uint32_t>>);
    const std::uint64_t word = std::uint64_t{value} | std::uint64_t{1} << 32;
    std::memcpy(static_cast<void*>(&pattern), &word, sizeof word);
  }
};

// One result in one word, as the model passes results along its hot paths: the pattern in
// bits 0 to 31, the flags in bits 32 to 39, bit 40 set where there is no pattern. A compiler
// keeps a word in a register, where it may build an ExpectedResult in memory piece by piece
// and read it back whole, which stalls every return.
class PackedResult {
 public:
  static constexpr PackedResult Of(std::uint32_t pattern, std::uint8_t flags = 0) {
    return PackedResult(pattern | std::uint64_t{flags} << kFlagsShift);
  }
  static constexpr PackedResult NoPattern() { return PackedResult(kNoPatternBit); }

  constexpr ExpectedResult Unpacked() const {
    return {(bits_ & kNoPatternBit) != 0
                ? std::optional<std::uint32_t>()
                : std::optional<std::uint32_t>(static_cast<std::uint32_t>(bits_)),
            static_cast<std::uint8_t>(bits_ >> kFlagsShift)};
  }

 private:
  static constexpr int kFlagsShift = 32;
  static constexpr std::uint64_t kNoPatternBit = std::uint64_t{1} << 40;

  explicit constexpr PackedResult(std::uint64_t bits) : bits_(bits) {}

  std::uint64_t bits_;
};

// The expected result of A op B for + - * /, worked out in integer arithmetic; its pattern
// is ExpectedPattern's. Nothing, with no flags, for any other operation. In the ieee reading:
//   a NaN result is 7FC00000; a signalling NaN operand raises invalid, a quiet one nothing;
//   inf - inf, 0 x inf, 0 / 0 and inf / inf are invalid;
//   a finite nonzero number over zero raises infinite;
//   an exact zero from operands of opposite signs is +0, and -0 in min.
//   3F800000/40400000 (1/3), near_even -> 3EAAAAAB, 01 (inexact)
//   3F800000/00000000 -> 7F800000, 08      00000000/00000000 -> 7FC00000, 10
//   00800001*3F000000 (half of a normal, cut to the subnormals) -> 00400000, 03
//   7F7FFFFF*40000000, minMag -> 7F7FFFFF, 05 (overflow, inexact)
inline ExpectedResult ExpectedWithFlags(const OperationCase& test_case, Reading reading,
                                        Rounding rounding,
                                        Tininess tininess = Tininess::kAfterRounding);

namespace expected_result_detail {

// The model's operations in one table, looked up where a case is judged so that a caller
// that keeps its reading and rounding for a run finds the row once: a case then costs one
// indirect call. A row holds + - * / in the order of kArithmeticOperations and, last, an
// operation that gives no pattern; kOperationSlot gives each operation its place in the row.
using OperationFunction = PackedResult (*)(std::uint32_t a, std::uint32_t b, Tininess tininess);
inline constexpr std::array<Operation, 4> kArithmeticOperations = {
    Operation::kAdd, Operation::kSubtract, Operation::kMultiply, Operation::kDivide};
inline constexpr std::size_t kNotArithmetic = kArithmeticOperations.size();
using OperationRow = std::array<OperationFunction, kNotArithmetic + 1>;
extern const std::array<std::array<OperationRow, kRoundings.size()>, 2> kOperationTable;
extern const std::array<std::uint8_t, kOperations.size()> kOperationSlot;

}  // namespace expected_result_detail

// The same, packed; ExpectedWithFlags unpacks it where it is called.
inline PackedResult PackedExpectedResult(const OperationCase& test_case, Reading reading,
                                         Rounding rounding, Tininess tininess) {
  namespace detail = expected_result_detail;
  const detail::OperationRow& row = detail::kOperationTable[static_cast<std::size_t>(reading)]
                                                           [static_cast<std::size_t>(rounding)];
  return row[detail::kOperationSlot[static_cast<std::size_t>(test_case.operation)]](
      test_case.operands[0], test_case.operands[1], tininess);
}

inline ExpectedResult ExpectedWithFlags(const OperationCase& test_case, Reading reading,
                                        Rounding rounding, Tininess tininess) {
  return PackedExpectedResult(test_case, reading, rounding, tininess).Unpacked();
}

}  // namespace fpw
