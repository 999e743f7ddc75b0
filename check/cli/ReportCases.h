#pragma once

#include <string_view>
#include <vector>

#include "check/cases/VectorFile.h"
#include "core/Verdict.h"

namespace fpw {

// The cases of a run's CSV report (IsReport), so that a report serves as a vector file:
// each row gives its case and the expected result the run had for it, and `only` = {kFail}
// runs again the failures. Empty `only`: every row. The first bad line stops it.
VectorReadResult ReadReportCases(std::string_view text, const std::vector<Verdict>& only);

}  // namespace fpw
