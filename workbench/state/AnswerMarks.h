#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/CaseResult.h"
#include "workbench/state/LoggedCases.h"

namespace fpw {

// The verdict of each decoded line of txtLog(1), or why there is none.
struct AnswerMarks {
  std::vector<CaseResult> lines;  // the i-th decoded line judged against the i-th case
  std::string unpaired;           // why the lines are not judged; empty when they are
};

// Pairs the patterns that the lower Calculate decoded, one per line of txtLog(1), with
// the cases of the last Rolling Send and judges each in the workbench reading, rounded
// to nearest even, with no ulp allowed. The pairing holds only while `log_text`
// (txtLog(0) now) is exactly what the run wrote and there is one pattern per case.
//   cases 3F800000+40000000, 3F800000-3F800000; received 40400001, 00000000
//     -> line 1 fail (40400000 expected, +1 ulp), line 2 unchecked (the result is 0)
// A case whose line was cut short while it was typed is unchecked too.
AnswerMarks MarkAnswers(const LoggedCases& logged, std::u16string_view log_text,
                        const std::vector<std::uint32_t>& received);

// The tooltip of a judged line: the verdict in words, the case, both patterns and the
// distance between them.
//   "Line 1: fail\nCase: 3F800000+40000000\nExpected: 40400000\nReceived: 40400001\n"
//   "Distance: +1 ulp"
std::string AnswerToolTip(const CaseResult& line);

}  // namespace fpw
