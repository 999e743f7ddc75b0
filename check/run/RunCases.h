#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "check/link/CaseJudge.h"
#include "check/report/RunManifest.h"
#include "check/run/RunOptions.h"

namespace fpw {

// The cases of a run in order, each with its number.
class NumberedCases {
 public:
  virtual ~NumberedCases() = default;
  // The next case; nothing at the end.
  virtual std::optional<NumberedCase> Next() = 0;
  // Why the cases ended early ("FILE:LINE: what is wrong"); empty when they did not.
  virtual std::string trouble() const { return {}; }
};

// The cases of a run or of `fpu-check vectors`, as the options choose them.
struct RunCases {
  std::unique_ptr<NumberedCases> source;
  std::uint64_t count = 0;  // of this shard: all of them, or every shard_count-th
  RunManifest::Identity identity;
  std::string warning;  // about the vector file, for stderr; empty without one
  // The copy of a vector file that can be read only once (a pipe), which the cases are
  // read from; held for as long as they are.
  std::shared_ptr<std::FILE> spooled;
};

// The cases the options choose, numbered from 1 (a report's rows keep their numbers),
// of the shard the options choose. A vector file is read through once first, so that a
// bad line is found before anything is sent, and read again as the run goes: a file of
// any length takes the memory of a line. Nothing when the file cannot be read or holds
// a bad line; `error` then says so as "FILE: reason" or "FILE:LINE: what is wrong".
// The cases a run of `identity` (a manifest's) generates, of all its shards, numbered
// from 1; none when a vector file gives them.
std::unique_ptr<NumberedCases> GeneratedCasesOf(const RunManifest::Identity& identity);

std::optional<RunCases> MakeRunCases(const RunOptions& options, std::uint64_t seed,
                                     std::string& error);

}  // namespace fpw
