#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/model/OperationCase.h"
#include "core/model/Rounding.h"
#include "core/model/VerdictTable.h"

namespace fpw {

// What became of one case of a run: a row of its report.
struct CaseResult {
  std::uint64_t number = 0;  // from 1, in the order the cases were made
  std::string port;          // the link the case went down
  OperationCase test_case;
  // The results as values of the operation's result kind: a binary32 pattern, 0 or 1, or
  // an integer's bits.
  std::optional<std::uint32_t> expected;  // nothing when unchecked
  std::optional<std::uint32_t> got;       // nothing when the unit gave no pattern
  Verdict verdict = Verdict::kNoAnswer;
  std::optional<std::int64_t> ulps;         // signed distance, when both patterns exist
  std::string answer;                       // the unit's raw line, as received
  int tries = 1;                            // how often the case was sent
  Rounding rounding = Rounding::kNearEven;  // the mode the case was judged in
  // The IEEE exception flags (TestFloat's bits), where they are judged: the unit's answer
  // gave flags and the model gave the expected pattern in the ieee reading.
  std::optional<std::uint8_t> expected_flags;
  std::optional<std::uint8_t> got_flags;
  std::string source;  // the file the case came from; empty for a generator

  friend bool operator==(const CaseResult&, const CaseResult&) = default;
};

}  // namespace fpw
