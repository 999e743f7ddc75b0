#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "check/cases/CaseGenerator.h"
#include "core/model/OperationCase.h"

namespace fpw {

// The cases a run sends, as its options choose them, for the operations `ops` (as
// NormalOperationList writes them): the seeded uniform generator; the edge-weighted cases of
// a level for each operation, in turn; or every operand of each one-operand operation, in
// order, or in an order of `seed` where `seed_given`. A set of + - * / draws the cases it
// always has.
std::unique_ptr<OperationCaseSource> MakeCaseSource(CaseGenerator generator, const std::string& ops,
                                                    std::uint64_t seed, bool seed_given);

// How many cases the chosen generator makes before it ends: nothing for the endless
// uniform one, 46,464 per two-operand operation for level 1, 2^32 per operation for
// exhaustive.
std::optional<std::uint64_t> GeneratedCaseCount(CaseGenerator generator, const std::string& ops);

}  // namespace fpw
