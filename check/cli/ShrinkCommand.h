#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "check/cli/CommandOptions.h"
#include "check/link/Transport.h"
#include "check/run/UnitQueries.h"
#include "core/explain/CaseFeatures.h"
#include "core/explain/FailureStatements.h"
#include "core/explain/ShrinkSearch.h"

namespace fpw {

// Shrinks a failing result on the unit: the simpler cases that count are failures whose
// features include all of `required`.
ShrinkChain ShrinkOnUnit(UnitQueries& unit, const CaseResult& original, const FeatureSet& required,
                         const RunOptions& options);

// The chain from the original to the simplest case, a line each with the answer:
//   "  3F800000+33C00001 -> 3F800000 (expected 3F800001)\n"
//   "  3F800000+33C00000 -> 3F800000 (expected 3F800001)\n"
std::string ChainText(const ShrinkChain& chain);

// The chains of a run's --shrink: the example of each statement shrunk on the unit on
// `transport`, to the simplest case that fails with the statement's features, each under
// its head line:
//   "  shrink 1, after 23 cases sent:\n" + ChainText
//   "  shrink 2: 3F800000*3FC00001 no longer fails that way\n"
std::string ShrinkStatements(Transport& transport, const std::string& port,
                             const std::vector<FailureStatement>& statements,
                             const RunOptions& options);

// `fpu-check shrink --port P CASE...`: each CASE that fails is shrunk to the simplest case
// that fails with the same features of case and answer, its chain on `out`. Status 1 when
// a case failed, 0 when every one passed, 2 on trouble (the port, a lost link).
int RunShrink(const ShrinkOptions& options, std::FILE* out, std::FILE* err);

}  // namespace fpw
