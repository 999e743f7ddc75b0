#pragma once

#include <string>

#include "check/report/RunManifest.h"

namespace fpw {

// What replays the run of `manifest`, as the summary, the JUnit report and the map show
// it: the seed, the model, the roundings and the ulps, then only what differs from a
// plain run (a platform other than riscv, its choices that differ from the platform's
// own, the tininess when flags are judged, where the cases come from, the shard):
//   "seed=7 model=ieee rounding=near_even ulps=0"
//   "seed=7 model=workbench rounding=min,max ulps=1 platform=x86 generator=level1 shard=2/3"
//   "seed=7 model=ieee rounding=near_even ulps=0 vectors=run.csv expected=file only=fail"
std::string ReplayLine(const RunManifest& manifest);

}  // namespace fpw
