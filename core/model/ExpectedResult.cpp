/*
 * Builds the constant tables through which PackedExpectedResult reaches the arithmetic, each
 * function a template instance with its reading and rounding fixed. A look-up goes by reading,
 * then rounding, to a row, and kOperationSlot turns the operation into a place in that row. Enum
 * values serve as indexes throughout, so static assertions pin the orders of readings and
 * roundings.
 */
#include "core/model/ExpectedResult.h"

#include <array>
#include <cstddef>
#include <utility>

#include "core/model/AddSubtract.h"
#include "core/model/Divide.h"
#include "core/model/Multiply.h"

namespace fpw {
namespace {

using expected_result_detail::Difference;
using expected_result_detail::Product;
using expected_result_detail::Quotient;
using expected_result_detail::Sum;

// Fills the last place of each row, so that a caller can call through the row without first
// testing the operation.
PackedResult NoOperation(std::uint32_t, std::uint32_t, Tininess) {
  return PackedResult::NoPattern();
}

using expected_result_detail::OperationFunction;
using expected_result_detail::OperationRow;

// The operation of each of the four operations with a symbol, so that a row follows
// kArithmeticOperations in whatever order it lists them.
template <Reading kReading, Rounding kRounding>
constexpr OperationFunction OperationOf(Operation operation) {
  switch (operation) {
    case Operation::kAdd:
      return Sum<kReading, kRounding>;
    case Operation::kSubtract:
      return Difference<kReading, kRounding>;
    case Operation::kMultiply:
      return Product<kReading, kRounding>;
    // Any operation but the three above lands here; the rows pass in only entries of
    // kArithmeticOperations, which leaves division.
    default:
      return Quotient<kReading, kRounding>;
  }
}

using expected_result_detail::kArithmeticOperations;
static_assert(kArithmeticOperations.size() == 4, "a row names each operation");
template <Reading kReading, Rounding kRounding>
constexpr OperationRow kOperationRow = {OperationOf<kReading, kRounding>(kArithmeticOperations[0]),
                                        OperationOf<kReading, kRounding>(kArithmeticOperations[1]),
                                        OperationOf<kReading, kRounding>(kArithmeticOperations[2]),
                                        OperationOf<kReading, kRounding>(kArithmeticOperations[3]),
                                        NoOperation};

template <Reading kReading, std::size_t... kIndex>
constexpr std::array<OperationRow, sizeof...(kIndex)> InEveryRounding(
    std::index_sequence<kIndex...>) {
  // Rows are looked up by the rounding's numeric value; a kRoundings in another order would give
  // results of the wrong rounding.
  static_assert(((kRoundings[kIndex] == static_cast<Rounding>(kIndex)) && ...));
  return {kOperationRow<kReading, kRoundings[kIndex]>...};
}

template <Reading kReading>
constexpr auto kOperationsByRounding =
    InEveryRounding<kReading>(std::make_index_sequence<kRoundings.size()>());

}  // namespace

namespace expected_result_detail {

// By reading in the order of the enum.
static_assert(static_cast<int>(Reading::kWorkbench) == 0 && static_cast<int>(Reading::kIeee) == 1);
// As constant initialisation, the table is filled before any dynamic initialiser could call
// through it.
constinit const std::array<std::array<OperationRow, kRoundings.size()>, 2> kOperationTable = {
    kOperationsByRounding<Reading::kWorkbench>, kOperationsByRounding<Reading::kIeee>};

constinit const std::array<std::uint8_t, kOperations.size()> kOperationSlot = [] {
  std::array<std::uint8_t, kOperations.size()> slots{};
  // Every operation starts at place 4, NoOperation's, and the loop moves the arithmetic ones to 0
  // to 3; kSqrt, for one, stays at 4.
  slots.fill(static_cast<std::uint8_t>(kNotArithmetic));
  for (std::size_t i = 0; i < kArithmeticOperations.size(); ++i) {
    slots[static_cast<std::size_t>(kArithmeticOperations[i])] = static_cast<std::uint8_t>(i);
  }
  return slots;
}();

}  // namespace expected_result_detail

}  // namespace fpw
