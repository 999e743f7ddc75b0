#pragma once

namespace fpw {

// Where the cases of a run come from when no vector file gives them.
enum class CaseGenerator {
  kUniform,  // every pattern equally likely
  kLevel1,   // edge-weighted, 46,464 cases per operator
  kLevel2,   // edge-weighted, 7,496,192 cases per operator
};

}  // namespace fpw
