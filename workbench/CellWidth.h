#pragma once

namespace fpw {

// How many cells of a fixed-pitch grid a code point takes: 0 for a combining mark, a
// format character or a zero-width space, which stand on the cell before them; 2 for an
// East Asian wide or full-width letter and for an emoji; 1 for everything else.
//   CellWidth(U'7') -> 1   CellWidth(U'\u0301') -> 0   CellWidth(U'\u4E00') -> 2
int CellWidth(char32_t code_point);

}  // namespace fpw
