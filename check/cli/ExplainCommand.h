#pragma once

#include <cstdio>

#include "check/cli/CommandOptions.h"

namespace fpw {

// The statements `explain` writes.
inline constexpr std::size_t kExplainStatements = 10;

// `fpu-check explain REPORT [--json]`: why a finished run's cases failed, from its CSV
// report, as numbered statements on `out` (or JSON with --json). Status 0 when the report
// could be read, whether or not anything failed; 2 when it could not.
int RunExplain(const ExplainOptions& options, std::FILE* out, std::FILE* err);

}  // namespace fpw
