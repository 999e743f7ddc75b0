#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "check/run/CaseNumberSet.h"
#include "check/run/RunCases.h"
#include "core/model/CaseResult.h"

namespace fpw {

// Checks the rows of a report, in the order they stand, against the run they claim to be
// of: no case twice, and, where the run's cases come from a generator, every row's
// operation and operands those of the case its number stands for. The generator is walked
// once, as far as the largest number seen; a case passed on the way waits until its row
// comes, so that rows a little out of order (several ports, cases in flight) cost the
// memory of those few cases. Gives the trouble of the first bad row:
//   "a second row of case 17"
//   "case 17 is not this run's: the row has 3F800000+40000000, the run's case 17 is
//    3F800000*3F000000"
class CaseRowCheck {
 public:
  // `cases` are the run's cases in order (GeneratedCasesOf); none: only the numbers
  // are checked, as for the cases of a vector file, whose hash the manifest holds.
  explicit CaseRowCheck(std::unique_ptr<NumberedCases> cases) : cases_(std::move(cases)) {}

  // Nothing when the row may stand; else what is wrong with it.
  std::optional<std::string> Check(const CaseResult& row);

 private:
  std::unique_ptr<NumberedCases> cases_;
  CaseNumberSet seen_;
  std::uint64_t walked_to_ = 0;  // the number of the last case the walk gave
  std::unordered_map<std::uint64_t, OperationCase> waiting_;  // passed, without a row yet
};

}  // namespace fpw
