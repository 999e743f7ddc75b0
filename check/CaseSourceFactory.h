#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "check/RunOptions.h"
#include "core/TestCase.h"

namespace fpw {

// The cases a run sends, as its options choose them: the seeded uniform generator over
// the operator set, or the edge-weighted cases of a level for each of its operators. The
// run takes at most `options.cases` of them.
std::unique_ptr<CaseSource> MakeCaseSource(const RunOptions& options, std::uint64_t seed);

// How many cases the chosen generator makes before it ends: nothing for the endless
// uniform one, 46,464 per operator for level 1.
std::optional<std::uint64_t> GeneratedCaseCount(const RunOptions& options);

}  // namespace fpw
