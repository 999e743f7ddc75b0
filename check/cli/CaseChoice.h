#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "check/cli/CommandOptions.h"

namespace fpw {

// Checks the options that choose the cases of `fpu-check run` and `fpu-check vectors`
// against each other, once each has been read; `given` tells whether an option was on the
// command line. `testfloat_format` is vectors' --format testfloat. The usage error's
// message, or nothing:
//   run --generator level1 --ops "++"  -> "--ops: a level takes each of + - * / at most once: '++'"
//   run --op sqrt                      -> "--op sqrt: the workbench reading has + - * / only;
//                                          add --model ieee"
std::optional<std::string> CheckCaseChoice(const RunOptions& options, bool testfloat_format,
                                           const std::function<bool(std::string_view)>& given);

// The same for `fpu-check vectors --float NAME` (NAME other than f32): the operations of
// --op or --ops in the format, a generator that makes its cases, no vector file or shard:
//   vectors --float f16 --generator level1  -> "--generator level1: levels are f32's; with
//                                               --float f16, uniform or exhaustive"
//   vectors --float e4m3 --op add           -> "--op add: e4m3 has conversions only ..."
std::optional<std::string> CheckFormatChoice(const VectorsOptions& options,
                                             const std::function<bool(std::string_view)>& given);

// Round to odd is a mode of the ieee reading alone: the usage error's message where one of
// the modes of `options` is odd in the workbench reading, or nothing.
std::optional<std::string> CheckOddRounding(const RunOptions& options);

}  // namespace fpw
