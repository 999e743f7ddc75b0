#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "check/cases/CaseGenerator.h"
#include "core/TestCase.h"

namespace fpw {

// The cases a run sends, as its options choose them: the seeded uniform generator over
// the operator set `ops`, or the edge-weighted cases of a level for each of its operators.
std::unique_ptr<CaseSource> MakeCaseSource(CaseGenerator generator, const std::string& ops,
                                           std::uint64_t seed);

// How many cases the chosen generator makes before it ends: nothing for the endless
// uniform one, 46,464 per operator for level 1.
std::optional<std::uint64_t> GeneratedCaseCount(CaseGenerator generator, const std::string& ops);

}  // namespace fpw
