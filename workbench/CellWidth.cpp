#include "workbench/CellWidth.h"

#include <QChar>
#include <algorithm>
#include <iterator>

namespace fpw {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// The code points two cells wide, in ascending order.
// clang-format off
constexpr Range kWide[] = {
    {0x1100, 0x115F},    // Hangul leading consonants
    {0x231A, 0x231B},    // watch, hourglass
    {0x2E80, 0x303E},    // CJK radicals, punctuation
    {0x3041, 0x33FF},    // kana, CJK compatibility
    {0x3400, 0x4DBF},    // CJK extension A
    {0x4E00, 0x9FFF},    // CJK unified ideographs
    {0xA000, 0xA4CF},    // Yi
    {0xAC00, 0xD7A3},    // Hangul syllables
    {0xF900, 0xFAFF},    // CJK compatibility ideographs
    {0xFE30, 0xFE4F},    // CJK compatibility forms
    {0xFF00, 0xFF60},    // full-width forms
    {0xFFE0, 0xFFE6},    // full-width signs
    {0x1F300, 0x1F64F},  // pictographs, emoticons
    {0x1F680, 0x1F6FF},  // transport and map symbols
    {0x1F900, 0x1F9FF},  // supplemental pictographs
    {0x20000, 0x3FFFD},  // CJK extensions B and later
};
// clang-format on
static_assert(std::ranges::is_sorted(kWide, {}, &Range::first));

}  // namespace

int CellWidth(char32_t code_point) {
  switch (QChar::category(code_point)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
      return 0;
    default:
      break;
  }
  const auto* after = std::ranges::upper_bound(kWide, code_point, {}, &Range::first);
  if (after != std::begin(kWide) && code_point <= std::prev(after)->last) return 2;
  return 1;
}

}  // namespace fpw
