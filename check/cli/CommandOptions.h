#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/run/RunOptions.h"
#include "core/formats/Format.h"
#include "core/model/OperationCase.h"
#include "core/model/Platform.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"
#include "core/model/VerdictTable.h"

namespace fpw {

// What `fpu-check vectors` was asked to write: the cases `cases` chooses (generator,
// operators, count, seed, reading, rounding), one line each.
struct VectorsOptions {
  RunOptions cases;
  // TestFloat's lines of the one operation (A B Z FF, A Z FF, A B C Z FF) instead of case
  // lines.
  bool testfloat_format = false;
  // --float: the cases in this format through the format model; nothing for binary32.
  std::optional<Format> format = std::nullopt;
  // --op or --ops as given, read against the format's operations when there is one.
  std::string format_ops;
  // --op or --ops named an operation of the format model alone (f2i64, f16_to_f32).
  bool format_only_ops = false;
  bool saturate = false;  // --saturate: conversions into an 8-bit format saturate
};

// What `fpu-check map` was asked to draw.
struct MapOptions {
  std::string report;
  std::string html;
};

// What `fpu-check explain` was asked to read.
struct ExplainOptions {
  std::string report;
  bool json = false;
};

// What `fpu-check shrink` was asked: the link and the judging of `run`, and the cases.
struct ShrinkOptions {
  RunOptions run;
  std::vector<OperationCase> cases;
};

// What `fpu-check merge` was asked to join: the reports of the shards of one run.
struct MergeOptions {
  std::vector<std::string> reports;
  std::string report;  // the joined report; its manifest goes beside it
  std::string junit;
  std::string html;
};

// What `fpu-check expect` was asked to calculate.
struct ExpectOptions {
  Reading reading = Reading::kWorkbench;
  Rounding rounding = Rounding::kNearEven;
  std::vector<std::string> cases;
  PlatformOptions platform{};
  // The format of the cases; nothing for binary32 through the binary32 model, as before.
  std::optional<Format> format = std::nullopt;
  bool saturate = false;  // conversions into an 8-bit format saturate
};

}  // namespace fpw
