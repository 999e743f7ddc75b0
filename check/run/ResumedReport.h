#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "check/report/RunManifest.h"
#include "core/model/CaseResult.h"

namespace fpw {

// The seed of the run whose report is at `report`, from its manifest; nothing when the
// manifest cannot be read (ReadResumedReport then says why).
std::optional<std::uint64_t> ResumedSeed(const std::string& report);

// What --resume found: the manifest of the interrupted run, for its start time.
struct ResumedReport {
  RunManifest manifest;
  std::string warning;  // about a last row cut short; empty without one
};

// Step 1 of --resume: checks that the manifest of the report at `report` describes the
// same cases, judged the same way, as `identity` and the shard of the resumed run, sent
// and read in the same `dialect`, then gives every row of the report to `row`, each
// checked first (CaseRowCheck: no case twice, no case of another run). Nothing
// when the manifest or the report cannot be read or when the runs differ; `error` then
// says what differs:
//   "--resume run.csv: --seed: 4 in the report, 5 given; --ops: +- in the report, + given"
std::optional<ResumedReport> ReadResumedReport(const std::string& report,
                                               const RunManifest::Identity& identity,
                                               const RunManifest::Dialect& dialect,
                                               std::uint64_t shard_index, std::uint64_t shard_count,
                                               const std::function<void(const CaseResult&)>& row,
                                               std::string& error);

}  // namespace fpw
