#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/explain/CaseFeatures.h"
#include "core/model/OperationCase.h"

namespace fpw {

// A feature of the cases, or two together, that sets the failing cases apart from the
// passing ones, with what their answers have in common.
struct FailureStatement {
  Feature feature = Feature::kExact;
  std::optional<Feature> and_feature;     // a second feature of the cases
  std::optional<Feature> answer;          // how at least 90% of its failures' answers differ
  std::uint64_t failures_explained = 0;   // failures with the features (and the answer)
  std::uint64_t cases_with_feature = 0;   // cases with the features
  std::uint64_t failed_with_feature = 0;  // of those, the failures
  OperationCase example;                  // the simplest failure with the features
  std::string text;
};

// The answer feature that tells most of how an answer differs, where it has several:
// answer_is:truncated, then diff:sign, diff:exponent, diff:flags, the other modes' results,
// and the distances last. Nothing when `features` holds no answer feature.
std::optional<Feature> LeadingAnswerFeature(const FeatureSet& features);

// The failure statements of a stream of judged cases, in memory bounded by the number of
// features, whatever the length of the stream. A failure is a wrong answer; a pass is a
// right one; cases without an answer or an expected pattern are not added.
class FailureStatements {
 public:
  FailureStatements();

  // `features` holds the case's features and, for a failure, those of its answer.
  void Add(const OperationCase& test_case, const FeatureSet& features, bool failed);

  std::uint64_t cases() const { return cases_; }
  std::uint64_t failures() const { return failures_; }
  // Failures with one feature, whatever else they have.
  std::uint64_t FailuresWith(Feature feature) const;

  // At most `most` statements, best first: each covers failures that those before it do
  // not, and none when nothing failed. A statement ranks by the share of the failures it
  // covers times the share of its cases that fail.
  std::vector<FailureStatement> Ranked(std::size_t most) const;

 private:
  static constexpr std::size_t kCaseFeatures = static_cast<std::size_t>(kLastCaseFeature) + 1;
  static constexpr std::size_t kAnswerFeatures = kFeatureCount - kCaseFeatures;
  // A pair of case features (i <= j; i == j the one feature alone), or kCaseFeatures for
  // every case.
  static constexpr std::size_t kSlots = kCaseFeatures + 1;

  struct Cell {
    std::uint64_t cases = 0;
    std::uint64_t failures = 0;
    std::array<std::uint64_t, kAnswerFeatures> answers{};  // failures by answer feature
    std::optional<OperationCase> example;
  };

  Cell& At(std::size_t i, std::size_t j) { return cells_[i * kSlots + j]; }
  const Cell& At(std::size_t i, std::size_t j) const { return cells_[i * kSlots + j]; }

  // A statement that may be ranked, with the case features it stands for and its score.
  struct Candidate;
  // Step 1: the statement of one case feature (i == j) or two, if it sets its cases apart.
  std::optional<Candidate> CaseCandidate(std::size_t i, std::size_t j, double base_rate) const;
  // Step 1 also: the statements of an answer feature alone.
  void AddAnswerCandidates(double base_rate, std::vector<Candidate>& candidates) const;
  // Step 2: best first; on equal scores the shorter statement, then the one covering more.
  static void SortByScore(std::vector<Candidate>& candidates);
  // Step 3: how many failures two statements share at most.
  std::uint64_t SharedFailures(const Candidate& x, const Candidate& y) const;
  // Step 4: the ranked candidates that cover failures those before them do not, at most
  // `most`.
  std::vector<const Candidate*> Chosen(const std::vector<Candidate>& ranked,
                                       std::size_t most) const;

  std::uint64_t cases_ = 0;
  std::uint64_t failures_ = 0;
  std::vector<Cell> cells_;
  std::array<std::optional<OperationCase>, kAnswerFeatures> answer_examples_;
};

}  // namespace fpw
