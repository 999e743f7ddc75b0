#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "check/link/LineProtocol.h"
#include "core/model/CaseResult.h"
#include "core/model/Judge.h"
#include "core/model/OperationCase.h"
#include "core/model/Platform.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"

namespace fpw {

// A case of a run with its number (from 1, in the order the cases were made).
struct NumberedCase {
  std::uint64_t number = 0;
  OperationCase test_case;
  // Set when the run judges against a vector file's own results (--expected file) rather
  // than the model: `expected` is then the file's result, nothing where it gives none.
  bool expected_given = false;
  std::optional<std::uint32_t> expected = std::nullopt;
  std::optional<std::uint8_t> expected_flags = std::nullopt;  // the file's flags, if it has them
  // The case's own rounding mode, where a run takes the modes in turn; nothing: the run's.
  std::optional<Rounding> rounding = std::nullopt;
};

// A unit's line taken as the answer to a case, with what it means.
struct UnitAnswer {
  std::string_view line;
  LineMeaning meaning;
};

// Turns a unit's line for a case into a report row, in one reading and rounding.
// The verdict is no-answer without a line, garbled for a line without a result,
// unchecked for a result when the reading has none for the case, and otherwise pass,
// close or fail against the expected result: within the allowed ulps for a binary32
// result, an exact match for a comparison's 0 or 1 and for an integer's bits. Where the
// unit's line gives flags, a pass whose flags are not the expected ones is flags: the
// file's flags with a file's results, where it gives them, else the model's in the ieee
// reading. The expected results are the
// platform's; in the ieee reading any NaN answers a NaN, unless `exact_nan` asks for the
// platform's NaN bit for bit.
class CaseJudge {
 public:
  CaseJudge(Reading reading, Rounding rounding, std::uint32_t ulps, const Platform& platform = {},
            bool exact_nan = false);

  // The result a case is judged against: the one given with it, or the model's.
  std::optional<std::uint32_t> Expected(const NumberedCase& numbered) const;

  // What a line means as the answer to a case of `operation`: a lone digit answers a
  // comparison only, and is garbled for any other case.
  static LineMeaning ForCase(Operation operation, const LineMeaning& meaning);

  // `answer` is nothing when the unit gave none.
  CaseResult Judge(const NumberedCase& numbered, const std::optional<UnitAnswer>& answer,
                   const std::string& port) const;

  Rounding rounding() const { return rounding_; }
  std::uint32_t ulps() const { return ulps_; }

  // Whether `got` is an acceptable answer (pass or close) to `expected` of `operation`.
  bool Accepts(Operation operation, std::uint32_t expected, std::uint32_t got) const;
  // Whether `got`, answering a case of `operation`, tells by itself which case it answers:
  // never a comparison's 0 or 1, nor the integers many conversions share (0, 7FFFFFFF,
  // 80000000, FFFFFFFF); in the ieee reading not a NaN, which answers every NaN alike,
  // nor a zero or an infinity.
  bool Distinctive(Operation operation, std::uint32_t got) const;

 private:
  Reading reading_;
  Rounding rounding_;
  std::uint32_t ulps_;
  // Whether a binary32 answer `got` that the ulps accept passes against `expected`: with
  // exact NaNs a NaN only as the same bits.
  bool NaNBitsAgree(std::uint32_t expected, std::uint32_t got) const;

  Platform platform_;
  bool exact_nan_;
};

}  // namespace fpw
