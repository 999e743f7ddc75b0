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

PackedResult NoOperation(std::uint32_t, std::uint32_t, Tininess) {
  return PackedResult::NoPattern();
}

using expected_result_detail::OperationFunction;
using expected_result_detail::OperationRow;

// The operation of each of the four operators, so that a row follows kCaseOperators in
// whatever order it lists them.
template <Reading kReading, Rounding kRounding>
constexpr OperationFunction OperationOf(char op) {
  switch (op) {
    case '+':
      return Sum<kReading, kRounding>;
    case '-':
      return Difference<kReading, kRounding>;
    case '*':
      return Product<kReading, kRounding>;
    default:
      return Quotient<kReading, kRounding>;
  }
}

static_assert(kCaseOperators.size() == 4, "a row names each operator");
template <Reading kReading, Rounding kRounding>
constexpr OperationRow kOperations = {OperationOf<kReading, kRounding>(kCaseOperators[0]),
                                      OperationOf<kReading, kRounding>(kCaseOperators[1]),
                                      OperationOf<kReading, kRounding>(kCaseOperators[2]),
                                      OperationOf<kReading, kRounding>(kCaseOperators[3]),
                                      NoOperation};

template <Reading kReading, std::size_t... kIndex>
constexpr std::array<OperationRow, sizeof...(kIndex)> InEveryRounding(
    std::index_sequence<kIndex...>) {
  static_assert(((kRoundings[kIndex] == static_cast<Rounding>(kIndex)) && ...));
  return {kOperations<kReading, kRoundings[kIndex]>...};
}

template <Reading kReading>
constexpr auto kOperationsByRounding =
    InEveryRounding<kReading>(std::make_index_sequence<kRoundings.size()>());

}  // namespace

namespace expected_result_detail {

// By reading in the order of the enum.
static_assert(static_cast<int>(Reading::kWorkbench) == 0 && static_cast<int>(Reading::kIeee) == 1);
constinit const std::array<std::array<OperationRow, kRoundings.size()>, 2> kOperationTable = {
    kOperationsByRounding<Reading::kWorkbench>, kOperationsByRounding<Reading::kIeee>};

constinit const std::array<std::uint8_t, 256> kOperatorSlot = [] {
  std::array<std::uint8_t, 256> slots{};
  for (std::size_t c = 0; c < slots.size(); ++c) {
    const std::size_t index = OperatorIndex(static_cast<char>(c));
    slots[c] = static_cast<std::uint8_t>(index == kCaseOperators.npos ? kNotAnOperator : index);
  }
  return slots;
}();

}  // namespace expected_result_detail

}  // namespace fpw
