#include "core/explain/FailureStatements.h"

#include <algorithm>

#include "core/explain/CaseSimplicity.h"
#include "core/explain/StatementText.h"

namespace fpw {
namespace {

// The order in which an answer feature describes failures when several cover as many:
// the most telling first.
constexpr std::array<Feature, 14> kAnswerPreference = {
    Feature::kAnswerIsTruncated,  Feature::kDiffSign,       Feature::kDiffExponent,
    Feature::kDiffFlags,          Feature::kAnswerIsMinMag, Feature::kAnswerIsNearEven,
    Feature::kAnswerIsNearMaxMag, Feature::kAnswerIsMin,    Feature::kAnswerIsMax,
    Feature::kDiffLastBit,        Feature::kDiffTowardZero, Feature::kDiffAwayFromZero,
    Feature::kDiffValue,          Feature::kDiffOther,
};
static_assert(kAnswerPreference.size() ==
              kFeatureCount - static_cast<std::size_t>(kLastCaseFeature) - 1);

// An answer feature describes a statement's failures when it holds for this share of them.
constexpr double kAnswerShare = 0.9;
// A statement is dropped when the statements above it already cover this share of its
// failures, as far as the pair counts tell.
constexpr double kOverlapShare = 0.8;
// The cases of a statement fail at least this many times as often as the run's cases do.
constexpr double kSeparation = 2;

void KeepSimpler(std::optional<OperationCase>& kept, const OperationCase& test_case) {
  if (!kept || IsSimpler(test_case, *kept)) kept = test_case;
}

std::size_t Index(Feature feature) { return static_cast<std::size_t>(feature); }

}  // namespace

struct FailureStatements::Candidate {
  FailureStatement statement;
  std::vector<std::size_t> case_features;  // empty for a statement of an answer alone
  double score = 0;
};

std::optional<Feature> LeadingAnswerFeature(const FeatureSet& features) {
  for (const Feature answer : kAnswerPreference) {
    if (features.test(Index(answer))) return answer;
  }
  return std::nullopt;
}

FailureStatements::FailureStatements() : cells_(kSlots * kSlots) {}

void FailureStatements::Add(const OperationCase& test_case, const FeatureSet& features,
                            bool failed) {
  ++cases_;
  failures_ += failed;
  std::array<std::size_t, kSlots> present{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < kCaseFeatures; ++i) {
    if (features.test(i)) present[count++] = i;
  }
  present[count++] = kCaseFeatures;
  for (std::size_t p = 0; p < count; ++p) {
    // The slot of every case pairs with itself only: with a feature it would repeat that
    // feature's own cell.
    const std::size_t last = present[p] == kCaseFeatures ? count : count - 1;
    for (std::size_t q = p; q < last; ++q) {
      Cell& cell = At(present[p], present[q]);
      ++cell.cases;
      if (!failed) continue;
      ++cell.failures;
      KeepSimpler(cell.example, test_case);
      for (std::size_t a = 0; a < kAnswerFeatures; ++a) {
        cell.answers[a] += features.test(kCaseFeatures + a);
      }
    }
  }
  if (failed) {
    for (std::size_t a = 0; a < kAnswerFeatures; ++a) {
      if (features.test(kCaseFeatures + a)) KeepSimpler(answer_examples_[a], test_case);
    }
  }
}

std::uint64_t FailureStatements::FailuresWith(Feature feature) const {
  const std::size_t i = Index(feature);
  if (i < kCaseFeatures) return At(i, i).failures;
  return At(kCaseFeatures, kCaseFeatures).answers[i - kCaseFeatures];
}

std::optional<FailureStatements::Candidate> FailureStatements::CaseCandidate(
    std::size_t i, std::size_t j, double base_rate) const {
  const Cell& cell = At(i, j);
  if (cell.failures == 0) return std::nullopt;
  const double precision = static_cast<double>(cell.failures) / static_cast<double>(cell.cases);
  // A statement must set its cases apart, unless every one of them fails.
  if (precision < kSeparation * base_rate && precision < 1) return std::nullopt;
  Candidate candidate;
  FailureStatement& statement = candidate.statement;
  statement.feature = static_cast<Feature>(i);
  if (j != i) statement.and_feature = static_cast<Feature>(j);
  statement.cases_with_feature = cell.cases;
  statement.failed_with_feature = cell.failures;
  statement.failures_explained = cell.failures;
  statement.example = *cell.example;
  // The answer feature their failures share.
  std::uint64_t best = 0;
  for (const Feature answer : kAnswerPreference) {
    const std::uint64_t with = cell.answers[Index(answer) - kCaseFeatures];
    if (with > best) {
      best = with;
      statement.answer = answer;
    }
  }
  if (static_cast<double>(best) < kAnswerShare * static_cast<double>(cell.failures)) {
    statement.answer.reset();
  } else {
    statement.failures_explained = best;
  }
  candidate.case_features = j == i ? std::vector{i} : std::vector{i, j};
  candidate.score = static_cast<double>(cell.failures) / static_cast<double>(failures_) * precision;
  return candidate;
}

// Statements of an answer feature alone, for failures that no case feature sets apart:
// their cases are the failures themselves, and they score at the run's failure rate.
void FailureStatements::AddAnswerCandidates(double base_rate,
                                            std::vector<Candidate>& candidates) const {
  const Cell& all = At(kCaseFeatures, kCaseFeatures);
  for (const Feature answer : kAnswerPreference) {
    const std::size_t a = Index(answer) - kCaseFeatures;
    if (all.answers[a] == 0) continue;
    Candidate candidate;
    FailureStatement& statement = candidate.statement;
    statement.feature = answer;
    statement.failures_explained = statement.cases_with_feature = statement.failed_with_feature =
        all.answers[a];
    statement.example = *answer_examples_[a];
    candidate.score =
        static_cast<double>(all.answers[a]) / static_cast<double>(failures_) * base_rate;
    candidates.push_back(std::move(candidate));
  }
}

void FailureStatements::SortByScore(std::vector<Candidate>& candidates) {
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& x, const Candidate& y) {
                     if (x.score != y.score) return x.score > y.score;
                     const bool x_single = !x.statement.and_feature;
                     const bool y_single = !y.statement.and_feature;
                     if (x_single != y_single) return x_single;
                     return x.statement.failed_with_feature > y.statement.failed_with_feature;
                   });
}

// The fewest failures of any pair of their features.
std::uint64_t FailureStatements::SharedFailures(const Candidate& x, const Candidate& y) const {
  const auto with_answer = [&](const Candidate& causes, Feature answer) {
    std::uint64_t fewest = FailuresWith(answer);
    for (const std::size_t i : causes.case_features) {
      fewest = std::min(fewest, At(i, i).answers[Index(answer) - kCaseFeatures]);
    }
    return fewest;
  };
  if (x.case_features.empty() && y.case_features.empty()) {
    return std::min(FailuresWith(x.statement.feature), FailuresWith(y.statement.feature));
  }
  if (x.case_features.empty()) return with_answer(y, x.statement.feature);
  if (y.case_features.empty()) return with_answer(x, y.statement.feature);
  std::uint64_t fewest = failures_;
  for (const std::size_t i : x.case_features) {
    for (const std::size_t j : y.case_features) {
      fewest = std::min(fewest, At(std::min(i, j), std::max(i, j)).failures);
    }
  }
  return fewest;
}

std::vector<const FailureStatements::Candidate*> FailureStatements::Chosen(
    const std::vector<Candidate>& ranked, std::size_t most) const {
  std::vector<const Candidate*> chosen;
  for (const Candidate& candidate : ranked) {
    if (chosen.size() == most) break;
    // The statements above rarely share failures with each other, so their shares add up.
    std::uint64_t covered = 0;
    for (const Candidate* earlier : chosen) covered += SharedFailures(*earlier, candidate);
    if (static_cast<double>(covered) <
        kOverlapShare * static_cast<double>(candidate.statement.failed_with_feature)) {
      chosen.push_back(&candidate);
    }
  }
  return chosen;
}

std::vector<FailureStatement> FailureStatements::Ranked(std::size_t most) const {
  if (failures_ == 0) return {};
  const double base_rate = static_cast<double>(failures_) / static_cast<double>(cases_);
  // Step 1: every statement that may be made, of one or two case features, or of an
  // answer feature alone.
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < kCaseFeatures; ++i) {
    for (std::size_t j = i; j < kCaseFeatures; ++j) {
      if (std::optional<Candidate> candidate = CaseCandidate(i, j, base_rate)) {
        candidates.push_back(std::move(*candidate));
      }
    }
  }
  AddAnswerCandidates(base_rate, candidates);
  // Step 2: best first.
  SortByScore(candidates);
  // Steps 3 and 4: those that add what the ones before them miss, with their text.
  std::vector<FailureStatement> statements;
  for (const Candidate* candidate : Chosen(candidates, most)) {
    FailureStatement statement = candidate->statement;
    statement.text = StatementText(statement, failures_);
    statements.push_back(std::move(statement));
  }
  return statements;
}

}  // namespace fpw
