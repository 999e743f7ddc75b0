/*
 * Works out which features a run's rows share and turns the failing ones into ranked statements,
 * as text or JSON. Add feeds passing and failing rows alike to the statement counter and keeps a
 * bounded set of whole failures beside it. The two queries for failures search only that kept set,
 * by the feature sets stored with it. Features depend on the reading and rounding, so an
 * explanation must be built with those of the run; the ModelOf functions recover them from a
 * manifest or from a report's comment lines.
 */
#include "check/report/RunExplanation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <sstream>

#include "core/model/ExpectedOperation.h"
#include "core/model/HexWord.h"

namespace fpw {
namespace {

bool Has(const FeatureSet& features, Feature feature) {
  return features.test(static_cast<std::size_t>(feature));
}

// The size goes along with the data because a string view need not end in a null character. No
// feature gives an empty string, which the JSON shows as "".
QString Name(const std::optional<Feature>& feature) {
  return feature ? QString::fromUtf8(FeatureName(*feature).data(),
                                     static_cast<qsizetype>(FeatureName(*feature).size()))
                 : QString();
}

}  // namespace

RunExplanation::RunExplanation(Reading reading, Rounding rounding)
    : reading_(reading), rounding_(rounding) {}

void RunExplanation::Add(const CaseResult& result) {
  const bool failed = IsWrongAnswer(result.verdict);
  // Rows outside these verdicts, or with nothing to compare against, would distort the counts, so
  // they leave before anything is counted.
  if (!result.expected ||
      (!failed && result.verdict != Verdict::kPass && result.verdict != Verdict::kClose)) {
    return;
  }
  const FeatureSet features = FeaturesOfResult(result, reading_, rounding_);
  statements_.Add(result.test_case, features, failed);
  if (!failed) return;
  // A failure is kept when at least one of its features still has fewer than kSamplesPerFeature
  // samples. With one feature at 4 and another at 3 it is kept, and the counts become 5 and 4.
  // Each kept failure raises some count that was below 4, so there are at most 4 * kFeatureCount
  // samples. A failure without features is not kept.
  bool wanted = false;
  for (std::size_t i = 0; i < kFeatureCount; ++i) {
    wanted = wanted || (features.test(i) && samples_with_[i] < kSamplesPerFeature);
  }
  if (!wanted) return;
  for (std::size_t i = 0; i < kFeatureCount; ++i) samples_with_[i] += features.test(i);
  samples_.push_back({result, features});
}

// Strictly more than half: 3 of 6 failures gives 6 > 6, which is false, and 4 of 6 gives 8 > 6.
// Without failures it is 0 > 0, so an empty run suggests nothing.
bool RunExplanation::SuggestsIeee() const {
  return reading_ == Reading::kWorkbench &&
         statements_.FailuresWith(Feature::kWorkbenchEdge) * 2 > statements_.failures();
}

// Samples stand in the order Add received them, so the result is by case number only if the rows
// were added that way. It may hold fewer failures than the statement counts, since not every
// failure is kept.
std::vector<CaseResult> RunExplanation::FailuresOf(const FailureStatement& statement,
                                                   std::size_t most) const {
  std::vector<CaseResult> failures;
  for (const Sample& sample : samples_) {
    if (failures.size() == most) break;
    if (Describes(statement, sample.features)) failures.push_back(sample.result);
  }
  return failures;
}

// With no statements every kept failure qualifies. An empty result speaks for the kept samples
// only, not for all failures of the run.
std::vector<CaseResult> RunExplanation::FailuresOfNone(
    const std::vector<FailureStatement>& statements, std::size_t most) const {
  std::vector<CaseResult> failures;
  for (const Sample& sample : samples_) {
    if (failures.size() == most) break;
    const bool described = std::any_of(
        statements.begin(), statements.end(),
        [&](const FailureStatement& statement) { return Describes(statement, sample.features); });
    if (!described) failures.push_back(sample.result);
  }
  return failures;
}

FeatureSet FeaturesOfResult(const CaseResult& result, Reading reading, Rounding rounding) {
  const OperationCase& test_case = result.test_case;
  FeatureSet features = CaseFeatures(test_case, reading, rounding);
  // The features of an answer need both patterns; a wrong answer that lacks one gets the features
  // of its case alone.
  if (IsWrongAnswer(result.verdict) && result.expected && result.got) {
    // Flags count as differing only when both sides are known.
    const bool flags_differ =
        result.expected_flags && result.got_flags && *result.expected_flags != *result.got_flags;
    features |=
        AnswerFeatures(test_case, reading, rounding, *result.expected, *result.got, flags_differ);
  }
  return features;
}

bool Describes(const FailureStatement& statement, const FeatureSet& features) {
  return Has(features, statement.feature) &&
         (!statement.and_feature || Has(features, *statement.and_feature)) &&
         (!statement.answer || Has(features, *statement.answer));
}

std::optional<ReportModel> ModelOfReport(const std::vector<std::string>& comments) {
  for (const std::string& comment : comments) {
    std::istringstream words(comment);
    // Both are reset for each comment, so the two names must stand on the same line to count.
    std::optional<Reading> reading;
    std::optional<Rounding> rounding;
    for (std::string word; words >> word;) {
      if (word.starts_with("model=")) reading = ParseReading(word.substr(6));
      if (word.starts_with("rounding=")) rounding = ParseRounding(word.substr(9));
    }
    if (reading && rounding) return ReportModel{*reading, *rounding};
  }
  return std::nullopt;
}

std::optional<ReportModel> ModelOfReportFile(const std::string& path,
                                             const std::vector<std::string>& comments) {
  std::string ignored;
  if (const std::optional<RunManifest> manifest = ReadManifest(ManifestPath(path), ignored)) {
    // A manifest whose reading or rounding does not parse also falls through to the comment lines.
    if (const std::optional<ReportModel> model = ModelOfManifest(*manifest)) return model;
  }
  return ModelOfReport(comments);
}

std::optional<ReportModel> ModelOfManifest(const RunManifest& manifest) {
  const std::optional<Reading> reading = ParseReading(manifest.identity.reading);
  // With modes in turn the manifest lists them all; the first is the run's.
  const std::string& roundings = manifest.identity.rounding;
  // Without a comma, find gives npos and substr takes the whole text; "near_even,min" gives
  // "near_even".
  const std::optional<Rounding> rounding = ParseRounding(roundings.substr(0, roundings.find(',')));
  if (!reading || !rounding) return std::nullopt;
  // A name the model does not know leaves the platform's own choice.
  const RunManifest::Identity& identity = manifest.identity;
  PlatformOptions platform{
      .architecture = ParseArchitecture(identity.platform).value_or(Architecture::kRiscV),
      .nan = ParseNaNRule(identity.nan),
      .min_max = ParseMinMax(identity.min_max),
      .tininess = ParseTininess(identity.tininess),
      .int_overflow = ParseIntOverflow(identity.int_overflow),
      .exact_conversions = identity.exact_conversions};
  return ReportModel{*reading, *rounding, platform.Resolved()};
}

// The expected pattern is worked out anew here, not taken from the run, so the reading, rounding
// and platform must be the run's own.
std::string StatementLines(const std::vector<FailureStatement>& statements, Reading reading,
                           Rounding rounding, const Platform& platform) {
  std::string text;
  for (std::size_t i = 0; i < statements.size(); ++i) {
    const FailureStatement& statement = statements[i];
    text += std::to_string(i + 1) + ". " + statement.text +
            "\n   simplest: " + FormatOperationLine(statement.example);
    if (const auto expected =
            ExpectedOperation(statement.example, reading, rounding, platform).pattern) {
      text += " (expected " + FormatHexWord(*expected) + ")";
    }
    text += "\n";
  }
  return text;
}

std::string_view IeeeHint() {
  return "most failures have an operand or result with exponent field 0 or 255, which the "
         "workbench reading takes for numbers: the unit may follow IEEE 754; try --model ieee";
}

std::string StatementsJson(std::uint64_t failures, const std::vector<FailureStatement>& statements,
                           Reading reading, Rounding rounding, const Platform& platform) {
  QJsonArray list;
  for (const FailureStatement& statement : statements) {
    const std::optional<std::uint32_t> expected =
        ExpectedOperation(statement.example, reading, rounding, platform).pattern;
    // QJsonValue has no unsigned 64-bit form, hence the casts to qint64.
    list.append(QJsonObject{
        {"feature", Name(statement.feature)},
        {"and", Name(statement.and_feature)},
        {"answer", Name(statement.answer)},
        {"failures_explained", static_cast<qint64>(statement.failures_explained)},
        {"cases_with_feature", static_cast<qint64>(statement.cases_with_feature)},
        {"failed_with_feature", static_cast<qint64>(statement.failed_with_feature)},
        {"example", QString::fromStdString(FormatOperationLine(statement.example))},
        {"expected", expected ? QJsonValue(QString::fromStdString(FormatHexWord(*expected)))
                              : QJsonValue(QJsonValue::Null)},
        {"text", QString::fromStdString(statement.text)},
    });
  }
  const QJsonObject root{{"failures", static_cast<qint64>(failures)}, {"statements", list}};
  return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace fpw
