#pragma once

#include <cstdio>

#include "check/cli/CommandOptions.h"

namespace fpw {

// `fpu-check map REPORT --html FILE`: the failure map of a finished run, from its CSV
// report. Status 0 when the page is written, 2 when the report cannot be read (a bad row
// says "REPORT:LINE: what is wrong" on `err`) or the page cannot be written.
int RunMap(const MapOptions& options, std::FILE* err);

}  // namespace fpw
