#pragma once

#include <cstdint>
#include <memory>

#include "check/RunOptions.h"
#include "core/TestCase.h"

namespace fpw {

// The cases a run sends, as its options choose them: the seeded uniform generator over
// the operator set. The run takes at most `options.cases` of them.
std::unique_ptr<CaseSource> MakeCaseSource(const RunOptions& options, std::uint64_t seed);

}  // namespace fpw
