#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "check/report/RunTally.h"

namespace fpw {

// The manifest beside a run's CSV report, REPORT.json: what chose and judged the cases,
// where they went and how far the run came. A run writes it before its first case and
// again at its end, so that even a cut run's report says how to replay and resume it:
//   {"seed": "7", "reading": "workbench", "rounding": "near_even", "ulps": 0,
//    "generator": "level1", "ops": "+-*/", "cases": 185856, "state": "finished", ...}
struct RunManifest {
  // What chose and judged the cases: the same in a resumed run and in every shard.
  struct Identity {
    std::uint64_t seed = 0;
    std::string reading;
    std::string rounding;
    std::uint32_t ulps = 0;
    std::string tininess;   // "after" or "before" when flags are judged; else empty
    std::string generator;  // "uniform", "level1", "level2", "exhaustive" or
                            // "exhaustive-shuffled"; empty with vectors
    std::string vectors;    // the vector file, as given
    std::string vectors_sha256;
    bool expected_from_file = false;
    std::vector<std::string> only;  // verdict names
    std::string ops;  // a set of + - * /, or a comma list of operations' names or symbols
    // The unit's implementation choices, by their option words; a manifest written before
    // they were kept reads as RISC-V's.
    std::string platform = "riscv";
    std::string nan = "riscv";
    std::string min_max = "minimumNumber";
    std::string int_overflow = "riscv";  // what invalid conversions to integers give
    bool exact_conversions = true;       // false: --no-exact
    bool exact_nan = false;              // --nan-bits exact
    // The version of the model that gave the expected results; 1 before it was kept.
    int model_version = 1;
    std::uint64_t cases = 0;  // how many cases the run has
    // Whether the cases keep the numbers of the report they came from; else they are
    // numbered 1 to `cases`.
    bool numbers_from_report = false;

    friend bool operator==(const Identity&, const Identity&) = default;
  };

  // How the unit's lines read, as given: what a case is sent as and how its answer is
  // read. A resumed run must send and read as the run it finishes did; the shards of a
  // run may go to units of different dialects.
  struct Dialect {
    std::string send;  // empty: the default line
    std::vector<std::string> op_names;
    std::vector<std::string> rm_names;
    std::string answer;      // empty: one hex token
    std::string flag_names;  // empty: two hex digits

    friend bool operator==(const Dialect&, const Dialect&) = default;
  };

  std::string version;
  std::vector<std::string> command_line;
  Identity identity;
  Dialect dialect;
  std::uint64_t shard_index = 1;  // this run takes the cases whose number is
  std::uint64_t shard_count = 1;  // shard_index modulo shard_count
  std::vector<std::string> ports;
  int baud = 0;
  int in_flight = 1;
  int timeout_ms = 0;
  std::string host;      // the machine the run went on
  std::int64_t pid = 0;  // of the process that wrote the manifest
  std::string started;   // ISO 8601, UTC
  std::string ended;     // empty while the run goes on
  // "running", "finished", "interrupted", "lost", "stopped" or "cut-short" (the report
  // could not be written). A "running" manifest whose report is not locked is that of a
  // run that was killed or could not write its end.
  std::string state;
  std::uint64_t done = 0;
  std::uint64_t failures = 0;
  std::map<std::string, std::uint64_t> verdicts;  // by verdict name
};

// The manifest's path beside the report at `report`.
std::string ManifestPath(const std::string& report);

// Writes the manifest whole or not at all (through a temporary file); false with the
// reason in `error`.
bool WriteManifest(const std::string& path, const RunManifest& manifest, std::string& error);

// Reads a manifest; nothing when it cannot be read or is not one, with the reason in
// `error`.
std::optional<RunManifest> ReadManifest(const std::string& path, std::string& error);

// What differs between the identities of two runs, one phrase each, in the words of the
// options, with `first_name` and `second_name` saying where each value is from:
//   ("the report", "given") -> {"--seed: 4 in the report, 5 given"}
// Empty when the runs choose and judge the same cases.
std::vector<std::string> IdentityDifferences(const RunManifest::Identity& first,
                                             const std::string& first_name,
                                             const RunManifest::Identity& second,
                                             const std::string& second_name);

// The same for the dialects of two runs, in the words of --send, --op-name, --rm-name,
// --answer and --flag-names:
//   --op-name: *=MUL in the report, *=TIMES given
std::vector<std::string> DialectDifferences(const RunManifest::Dialect& first,
                                            const std::string& first_name,
                                            const RunManifest::Dialect& second,
                                            const std::string& second_name);

// The counts of `tally` into the manifest: done, failures and the verdicts by name.
void SetCounts(const RunTally& tally, RunManifest& manifest);

// The current time as the manifest writes it: "2026-12-22T10:44:48Z".
std::string ManifestTime();

}  // namespace fpw
