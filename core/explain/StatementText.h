#pragma once

#include <cstdint>
#include <string>

#include "core/explain/FailureStatements.h"

namespace fpw {

// A statement in words, for a run with `failures` failures in all:
//   tie and op:*, answer minMag, 641 of 641 failures, 1282 cases ->
//   "all 641 failures are ties and multiply, and 50% of the cases that are ties and multiply
//    fail (641 of 1282): the answers are the minMag results"
std::string StatementText(const FailureStatement& statement, std::uint64_t failures);

}  // namespace fpw
