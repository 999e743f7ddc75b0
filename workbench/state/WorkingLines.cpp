#include "workbench/state/WorkingLines.h"

#include <string_view>

#include "core/model/PatternFields.h"
#include "core/window/FormatShort.h"
#include "core/window/Operators.h"

namespace fpw {
namespace {

constexpr std::size_t kFieldWidth = 5;

std::string NibbleFields(const OperandSlot& slot) {
  std::string line;
  for (int i = 1; i <= NibbleArray::kSize; ++i) line += PadLeft5(slot.Nibbles(i).Text());
  return line;
}

std::string BitGroups(const OperandSlot& slot) {
  std::string line;
  for (int i = 1; i <= BitArray::kSize; ++i) {
    line += slot.Bits(i).Text();
    if (i % 4 == 0) line += ' ';
  }
  return line;
}

// "(+1." or "(-1.", the fraction field in groups of 4, 4, 4, 4, 4 and 3 bits, " x2^ "
// and the stored exponent field in two groups of four.
std::string OperandPart(const OperandSlot& slot) {
  std::string part = slot.Bits(kSignBitPosition) == 1 ? "(-1." : "(+1.";
  for (int i = kFractionFirstBit; i <= kFractionLastBit; ++i) {
    part += slot.Bits(i).Text();
    if ((i - kFractionFirstBit + 1) % 4 == 0) part += ' ';
  }
  part += " x2^ ";
  for (int i = kExponentFirstBit; i <= kExponentLastBit; ++i) {
    part += slot.Bits(i).Text();
    if (i - kExponentFirstBit + 1 == 4) part += ' ';
  }
  return part;
}

}  // namespace

std::string PadLeft5(std::string text) {
  if (text.size() < kFieldWidth) text.insert(0, kFieldWidth - text.size(), ' ');
  return text;
}

WorkingLines BuildWorkingLines(const OperandSlot& a, const OperandSlot& b, std::int16_t op_code,
                               double result) {
  const std::string_view op = OperatorSymbol(op_code);
  WorkingLines lines;
  lines[0].append(NibbleFields(a)).append(" ").append(op).append(" ").append(NibbleFields(b));
  lines[1].append(" ").append(BitGroups(a)).append(op).append("  ").append(BitGroups(b));
  lines[2].append(OperandPart(a)).append(") ").append(op).append(" ").append(OperandPart(b));
  lines[2].append(")");
  lines[3].append("(").append(FormatShort(a.Value)).append(") ").append(op).append(" (");
  lines[3].append(FormatShort(b.Value)).append(") = (").append(FormatShort(result)).append(")");
  return lines;
}

}  // namespace fpw
