// The Generate command of WorkbenchState: a random test case and its calculation.
#include "workbench/state/RandomCase.h"

#include <cmath>
#include <limits>

#include "core/window/Characters.h"
#include "core/window/Operators.h"
#include "workbench/state/WorkbenchState.h"

namespace fpw {
namespace {

constexpr std::size_t kLargestInt16 = std::numeric_limits<std::int16_t>::max();

std::int16_t OperatorCodeOf(std::u16string_view symbol) {
  if (symbol == u"-") return kOpSubtract;
  if (symbol == u"*") return kOpMultiply;
  if (symbol == u"/") return kOpDivide;
  return kOpAdd;
}

}  // namespace

char NibbleToHex(std::int16_t n) { return "0123456789ABCDEF"[n]; }

GeneratedCase WorkbenchState::Generate(std::u16string_view operator_set) {
  GenerateOperands();
  PickRandomOperator(operator_set);
  GeneratedCase generated;
  for (int i = 1; i <= NibbleArray::kSize; ++i) {
    generated.line += NibbleToHex(static_cast<std::int16_t>(A.Nibbles(i).Value()));
  }
  generated.line += OperatorSymbol(OpCode);
  for (int i = 1; i <= NibbleArray::kSize; ++i) {
    generated.line += NibbleToHex(static_cast<std::int16_t>(B.Nibbles(i).Value()));
  }
  generated.calculation.result = CalculateAll();
  generated.calculation.working = ShowWorking();
  return generated;
}

float WorkbenchState::RandomInRange(std::int16_t hi, std::int16_t lo) {
  // Step 1: reseed from the clock. Step 2: one draw r in [0, 1).
  random_.Reseed();
  const float r = random_.NextUniform();
  // Step 3: the count of values, as a 16-bit integer.
  const auto n = static_cast<std::int16_t>(hi - lo + 1);
  // Step 4: n * r + lo in double precision (exact for 16-bit bounds), floored.
  return static_cast<float>(std::floor(n * static_cast<double>(r) + lo));
}

void WorkbenchState::GenerateOperands() {
  for (int i = 1; i <= NibbleArray::kSize; ++i) {
    A.Nibbles(i) = Nibble(static_cast<int>(RandomInRange(15, 0)));
  }
  for (int i = 1; i <= NibbleArray::kSize; ++i) {
    B.Nibbles(i) = Nibble(static_cast<int>(RandomInRange(15, 0)));
  }
}

void WorkbenchState::PickRandomOperator(std::u16string_view operator_set) {
  const std::size_t length = CharacterCount(operator_set);
  std::size_t p;
  if (length <= kLargestInt16) {
    p = static_cast<std::size_t>(RandomInRange(static_cast<std::int16_t>(length), 1));
  } else {
    // Beyond the 16-bit bound the position comes from a 64-bit draw, so that every
    // character of a long set stays a possible choice.
    random_.Reseed();
    p = random_.NextBelow(length) + 1;
  }
  // An empty set yields p = 1 and the empty symbol.
  OpCode = OperatorCodeOf(CharacterAt(operator_set, p - 1));
}

}  // namespace fpw
