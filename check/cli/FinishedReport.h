#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "check/report/RunExplanation.h"
#include "core/model/CaseResult.h"

namespace fpw {

// What a finished run's report says of itself before its rows: the comment lines an
// older report began with, and the model of its manifest or of those lines.
struct ReportStart {
  const std::vector<std::string>& comments;
  std::optional<ReportModel> model;  // nothing when neither names one
};

// Reads the CSV report at `path` whole, as `explain` and `map` do: `start` is called
// once its header has been read and may refuse the report (false), having said why on
// `err`; then `row` is called for each row in turn. False when the report cannot be
// opened or holds a bad row, said on `err` in the form
//   "fpu-check: run.csv: No such file or directory"
//   "fpu-check: run.csv:17: what is wrong"
// A last row cut short is said and left out.
bool ReadFinishedReport(const std::string& path, std::FILE* err,
                        const std::function<bool(const ReportStart&)>& start,
                        const std::function<void(const CaseResult&)>& row);

}  // namespace fpw
