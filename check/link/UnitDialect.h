#pragma once

#include "check/link/AnswerMatcher.h"
#include "check/link/CaseLineFormat.h"

namespace fpw {

// How one unit's lines read: the line it is sent for a case, and how its answers are
// found. The default is the case line "AAAAAAAA+BBBBBBBB" answered by one hex token.
struct UnitDialect {
  CaseLineFormat format = CaseLineFormat::Default();
  AnswerMatcher answers;
};

}  // namespace fpw
