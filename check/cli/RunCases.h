#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "check/cli/RunOptions.h"
#include "core/TestCase.h"

namespace fpw {

// The cases of a run or of `fpu-check vectors`, as the options choose them.
struct RunCases {
  std::unique_ptr<CaseSource> source;
  std::uint64_t count = 0;  // --cases, or at most all that a level or a file holds
  // With --expected file, the file's own expected result of each case, in order.
  std::vector<std::optional<std::uint32_t>> file_expected;
};

// Where the cases come from, for the replay line: empty for the uniform generator, else
// " generator=level1", or " vectors=FILE" with " expected=file" and " only=fail,garbled"
// as given.
std::string CaseOriginText(const RunOptions& options);

// Reads the vector file when there is one, whole, before anything is sent. Nothing when it
// cannot be read or holds a bad line; `error` then says so as "FILE: reason" or
// "FILE:LINE: what is wrong".
std::optional<RunCases> MakeRunCases(const RunOptions& options, std::uint64_t seed,
                                     std::string& error);

}  // namespace fpw
