/*
 * Puts a failure statement into words. Each feature has one clause without a subject, so that the
 * same words can follow a count of failures, "the cases that" or "the answers". StatementText
 * picks the sentence form by the kind of feature and fills in the counts through Share and
 * Percent.
 */
#include "core/StatementText.h"

#include <array>
#include <string_view>

namespace fpw {
namespace {

// What cases with a feature do, after "cases that"; for an answer feature, what the
// answers do, after "the answers". In the order of Feature.
constexpr std::array<std::string_view, kFeatureCount> kClauses = {
    "are exact",
    "lie below half an ulp",
    "are ties",
    "lie above half an ulp",
    "give an exact zero",
    "give a subnormal result",
    "overflow",
    "give a NaN",
    "have a zero operand",
    "have a subnormal operand",
    "have an infinite operand",
    "have a NaN operand",
    "have an operand or result with exponent field 0 or 255",
    "add or subtract operands of equal exponents",
    "add or subtract operands with exponents 1 apart",
    "add or subtract operands with exponents 2 to 23 apart",
    "add or subtract operands with exponents 24 apart",
    "add or subtract operands with exponents 25 apart",
    "add or subtract operands with exponents 26 or more apart",
    "subtract magnitudes",
    "cancel two or more leading bits",
    "carry into the exponent when rounding up",
    "add",
    "subtract",
    "multiply",
    "divide",
    "differ from the expected pattern in the sign only",
    "differ from the expected pattern in the exponent only",
    "differ from the expected pattern in the last bit only",
    "lie 1 or 2 ulps toward zero",
    "lie 1 or 2 ulps away from zero",
    "differ from the expected pattern in several fields",
    "are the exact results cut to 24 bits, not rounded",
    "are the near_even results",
    "are the near_maxMag results",
    "are the minMag results",
    "are the min results",
    "are the max results",
};

// The enum value alone finds the clause, so a new Feature needs its text at the same place in
// kClauses; a missing last entry would still compile and read as empty.
std::string_view Clause(Feature feature) { return kClauses[static_cast<std::size_t>(feature)]; }

// "50%", never 100% unless all of them, nor 0% unless none.
std::string Percent(std::uint64_t part, std::uint64_t whole) {
  // The division below rounds down: 199 of 200 gives 99%, and 1 of 200 would give 0% without this
  // case. `whole` must not be 0.
  if (part > 0 && part * 100 < whole) return "under 1%";
  return std::to_string(part * 100 / whole) + "%";
}

std::string Share(std::uint64_t part, std::uint64_t whole, std::string_view noun) {
  if (part == whole) return "all " + std::to_string(whole) + " " + std::string(noun);
  return std::to_string(part) + " of " + std::to_string(whole) + " " + std::string(noun);
}

}  // namespace

std::string StatementText(const FailureStatement& statement, std::uint64_t failures) {
  // An answer feature is measured against all failures, so this form needs neither the case counts
  // nor the optional parts.
  if (IsAnswerFeature(statement.feature)) {
    return "the answers of " + Share(statement.failures_explained, failures, "failures") + " " +
           std::string(Clause(statement.feature));
  }
  std::string cases(Clause(statement.feature));
  if (statement.and_feature) cases += " and " + std::string(Clause(*statement.and_feature));
  // With 12 failures, 9 of them among 18 ties: "9 of 12 failures are ties, and 50% of the cases
  // that are ties fail (9 of 18)".
  std::string text =
      Share(statement.failed_with_feature, failures, "failures") + " " + cases + ", and " +
      Percent(statement.failed_with_feature, statement.cases_with_feature) + " of the cases that " +
      cases + " fail (" + std::to_string(statement.failed_with_feature) + " of " +
      std::to_string(statement.cases_with_feature) + ")";
  if (statement.answer) {
    text += ": ";
    // The count is set against the failures with the feature, not all failures: 9 of 9 reads "the
    // answers", 7 of 9 "7 of their answers".
    text += statement.failures_explained == statement.failed_with_feature
                ? "the answers "
                : std::to_string(statement.failures_explained) + " of their answers ";
    text += Clause(*statement.answer);
  }
  return text;
}

}  // namespace fpw
