#pragma once

namespace fpw {

// Where the cases of a run come from when no vector file gives them.
enum class CaseGenerator {
  kUniform,     // every pattern equally likely
  kLevel1,      // edge-weighted: 46,464 cases for each two-operand operation
  kLevel2,      // edge-weighted: 7,496,192 cases for each two-operand operation
  kExhaustive,  // every operand of one-operand operations
};

}  // namespace fpw
