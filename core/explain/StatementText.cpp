/*
 * Turns a statement and its counts into one English sentence, which either describes the answers
 * alone or names the cases, their failure rate and, where there is one, the answer they share.
 */
#include "core/explain/StatementText.h"

#include <string_view>

namespace fpw {
namespace {

// "50%", never 100% unless all of them, nor 0% unless none.
std::string Percent(std::uint64_t part, std::uint64_t whole) {
  // Rounded down, 1 of 300 would read as 0%.
  if (part > 0 && part * 100 < whole) return "under 1%";
  // Integer division rounds down, so 299 of 300 gives 99%; whole must not be zero.
  return std::to_string(part * 100 / whole) + "%";
}

std::string Share(std::uint64_t part, std::uint64_t whole, std::string_view noun) {
  if (part == whole) return "all " + std::to_string(whole) + " " + std::string(noun);
  return std::to_string(part) + " of " + std::to_string(whole) + " " + std::string(noun);
}

}  // namespace

std::string StatementText(const FailureStatement& statement, std::uint64_t failures) {
  // Answer features describe failures only, so there is no failure rate among cases to give.
  if (IsAnswerFeature(statement.feature)) {
    return "the answers of " + Share(statement.failures_explained, failures, "failures") + " " +
           std::string(FeatureClause(statement.feature));
  }
  std::string cases(FeatureClause(statement.feature));
  if (statement.and_feature) cases += " and " + std::string(FeatureClause(*statement.and_feature));
  std::string text =
      Share(statement.failed_with_feature, failures, "failures") + " " + cases + ", and " +
      Percent(statement.failed_with_feature, statement.cases_with_feature) + " of the cases that " +
      cases + " fail (" + std::to_string(statement.failed_with_feature) + " of " +
      std::to_string(statement.cases_with_feature) + ")";
  if (statement.answer) {
    text += ": ";
    // An answer shared by only some of these failures gets its count: 600 of 641 reads "600 of
    // their answers".
    text += statement.failures_explained == statement.failed_with_feature
                ? "the answers "
                : std::to_string(statement.failures_explained) + " of their answers ";
    text += FeatureClause(*statement.answer);
  }
  return text;
}

}  // namespace fpw
