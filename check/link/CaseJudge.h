#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "check/link/LineProtocol.h"
#include "core/CaseResult.h"
#include "core/TestCase.h"
#include "core/Verdict.h"

namespace fpw {

// A case of a run with its number (from 1, in the order the cases were made).
struct NumberedCase {
  std::uint64_t number = 0;
  TestCase test_case;
  // Set when the run judges against a vector file's own results (--expected file) rather
  // than the model: `expected` is then the file's result, nothing where it gives none.
  bool expected_given = false;
  std::optional<std::uint32_t> expected = std::nullopt;
};

// Turns a unit's line for a case into a report row, in one reading and rounding.
// The verdict is no-answer without a line, unchecked when the reading has no pattern
// for the result (whatever the unit said), garbled for a line without a pattern, and
// otherwise pass, close or fail against the expected pattern.
class CaseJudge {
 public:
  CaseJudge(Reading reading, Rounding rounding, std::uint32_t ulps);

  std::optional<std::uint32_t> Expected(const TestCase& test_case) const;
  // The pattern a case is judged against: the one given with it, or the model's.
  std::optional<std::uint32_t> Expected(const NumberedCase& numbered) const;

  // `line` is nothing when the unit gave no answer; `meaning` is then unused.
  CaseResult Judge(const NumberedCase& numbered, std::optional<std::uint32_t> expected,
                   std::optional<std::string_view> line, const LineMeaning& meaning,
                   const std::string& port) const;

  // Whether `got` is an acceptable answer (pass or close) to `expected`.
  bool Accepts(std::uint32_t expected, std::uint32_t got) const;

 private:
  Reading reading_;
  Rounding rounding_;
  std::uint32_t ulps_;
};

}  // namespace fpw
