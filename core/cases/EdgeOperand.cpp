/*
 * Builds random 32-bit float patterns out of table entries, windows and raw bits. DrawEdgeOperand
 * draws a kind in eighths, then DrawOperand ORs a sign-and-exponent part with a 23-bit significand
 * part. The helpers share the one EdgeRandom passed by reference, so an added or dropped draw
 * shifts the operands after it.
 */
#include "core/cases/EdgeOperand.h"

#include "core/cases/EdgeTables.h"

namespace fpw {
namespace {

constexpr std::uint32_t kSignificandMask = 0x007FFFFF;

template <typename Table>
std::uint32_t DrawFrom(const Table& table, EdgeRandom& random) {
  return table[random.Below(static_cast<std::uint32_t>(table.size()))];
}

// The sum of two table significands, its carry out of the 23 bits dropped: runs and
// single bits meet in patterns neither table holds.
std::uint32_t DrawSumSignificand(EdgeRandom& random) {
  // 0x007FFFFF + 0x00000001 comes out as 0; without the mask the carry would land in the exponent
  // field.
  const std::uint32_t first = DrawFrom(kSignificands, random);
  return (first + DrawFrom(kSignificands, random)) & kSignificandMask;
}

std::uint32_t DrawWindowExponent(EdgeRandom& random) {
  const std::uint32_t width = DrawFrom(kExponentWindowWidths, random);
  // Width 8 gives fields 124 to 131 and width 256 gives 0 to 255, so the field fits bits 30..23
  // and cannot reach the sign.
  const std::uint32_t field = 128 - width / 2 + random.Below(width);
  const std::uint32_t sign = random.Below(2) << 31;
  return sign | field << 23;
}

}  // namespace

// Scales 32 random bits to the range by keeping the high half of a 64-bit product: bits 0x60000000
// with count 8 give 3. Without the widening, that high half would be lost.
std::uint32_t EdgeRandom::Below(std::uint32_t count) {
  return static_cast<std::uint32_t>((std::uint64_t{Bits32()} * count) >> 32);
}

std::uint32_t EdgeRandom::Bits32() { return static_cast<std::uint32_t>(engine_() >> 32); }

OperandKind DrawOperandKind(EdgeRandom& random) {
  switch (random.Below(8)) {
    case 0:
    case 1:
    case 2:
      return OperandKind::kTableExponentSumSignificand;
    case 3:
      return OperandKind::kTableExponentRandomSignificand;
    case 4:
    case 5:
    case 6:
      return OperandKind::kWindowExponentSumSignificand;
    default:
      return OperandKind::kWindowExponentRandomSignificand;
  }
}

std::uint32_t DrawOperand(OperandKind kind, EdgeRandom& random) {
  switch (kind) {
    case OperandKind::kTableExponentSumSignificand:
      return DrawFrom(kDrawnExponents, random) | DrawSumSignificand(random);
    case OperandKind::kTableExponentRandomSignificand:
      return DrawFrom(kDrawnExponents, random) | (random.Bits32() & kSignificandMask);
    case OperandKind::kWindowExponentSumSignificand:
      return DrawWindowExponent(random) | DrawSumSignificand(random);
    case OperandKind::kWindowExponentRandomSignificand:
      break;
  }
  return DrawWindowExponent(random) | (random.Bits32() & kSignificandMask);
}

std::uint32_t DrawEdgeOperand(EdgeRandom& random) {
  return DrawOperand(DrawOperandKind(random), random);
}

}  // namespace fpw
