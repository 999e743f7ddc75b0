#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/report/RunManifest.h"
#include "core/explain/CaseFeatures.h"
#include "core/explain/FailureStatements.h"
#include "core/model/CaseResult.h"
#include "core/model/Platform.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"
#include "core/model/VerdictTable.h"

namespace fpw {

// How many failures of each feature a RunExplanation keeps whole, so that every statement
// has failures of its own to list.
inline constexpr std::size_t kSamplesPerFeature = 4;

// Why a run fails: the failure statements of its rows, counted row by row in memory
// bounded by the number of features. Only rows with an expected pattern and a verdict of
// pass, close, fail or flags take part; fail and flags are failures (IsWrongAnswer), pass
// and close are not.
class RunExplanation {
 public:
  RunExplanation(Reading reading, Rounding rounding);

  void Add(const CaseResult& result);

  std::uint64_t failures() const { return statements_.failures(); }
  std::vector<FailureStatement> Ranked(std::size_t most) const { return statements_.Ranked(most); }
  // Whether most failures have an operand or result in exponent field 0 or 255 in the
  // workbench reading: the unit then likely follows IEEE 754.
  bool SuggestsIeee() const;
  // Up to `most` kept failures that have the statement's features and answer, by case number.
  std::vector<CaseResult> FailuresOf(const FailureStatement& statement, std::size_t most) const;
  // Up to `most` kept failures that none of `statements` describe.
  std::vector<CaseResult> FailuresOfNone(const std::vector<FailureStatement>& statements,
                                         std::size_t most) const;

  Reading reading() const { return reading_; }
  Rounding rounding() const { return rounding_; }

 private:
  struct Sample {
    CaseResult result;
    FeatureSet features;
  };

  Reading reading_;
  Rounding rounding_;
  FailureStatements statements_;
  std::vector<Sample> samples_;  // by case number
  std::array<std::size_t, kFeatureCount> samples_with_{};
};

// The verdicts of an answer that a failure statement explains: a wrong pattern, or the
// right one with the wrong flags.
constexpr bool IsWrongAnswer(Verdict verdict) {
  return verdict == Verdict::kFail || verdict == Verdict::kFlags;
}

// The features of a row in the reading and rounding: those of its case, and for a wrong
// answer those of its answer.
FeatureSet FeaturesOfResult(const CaseResult& result, Reading reading, Rounding rounding);

// Whether a failure of the run has every feature of the statement, and its answer.
bool Describes(const FailureStatement& statement, const FeatureSet& features);

// The reading and rounding of a report, from the first of its comment lines that names
// them ("seed=1 model=ieee rounding=min ulps=0 ..."), and the unit's choices where a
// manifest records them.
struct ReportModel {
  Reading reading = Reading::kWorkbench;
  Rounding rounding = Rounding::kNearEven;
  Platform platform{};
};
std::optional<ReportModel> ModelOfReport(const std::vector<std::string>& comments);
// The same for the report at `path`: from the manifest beside it, or else from the
// comment lines that older reports began with; and from a manifest alone.
std::optional<ReportModel> ModelOfReportFile(const std::string& path,
                                             const std::vector<std::string>& comments);
std::optional<ReportModel> ModelOfManifest(const RunManifest& manifest);

// The statements as lines for a person, numbered, each with its simplest example:
//   "1. all 641 failures are ties and multiply, ... \n   simplest: 3F800001*3FC00000
//    (expected 3FC00002)"
std::string StatementLines(const std::vector<FailureStatement>& statements, Reading reading,
                           Rounding rounding, const Platform& platform = {});

// The line that suggests the ieee reading.
std::string_view IeeeHint();

// {"failures": N, "statements": [{"feature": ..., "and": ..., "answer": ..., counts,
// "example": "3F800001*3FC00000", "expected": "3FC00002", "text": ...}, ...]}, best first;
// "and" and "answer" are empty strings where a statement has none, and "expected" (the
// example's pattern in `reading` and `rounding`, as StatementLines gives it) is null where
// the example has no pattern.
std::string StatementsJson(std::uint64_t failures, const std::vector<FailureStatement>& statements,
                           Reading reading, Rounding rounding, const Platform& platform = {});

}  // namespace fpw
