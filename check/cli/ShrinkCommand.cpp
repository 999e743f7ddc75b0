/*
 * Looks for simpler cases that still fail the way a given one does, by asking the unit itself.
 * ShrinkStatements does this for the failure statements of a run over its open transport, and
 * RunShrink for cases from the command line over a link it opens. Both ask the original case
 * first, work out which features a simpler failure must keep, and hand the search to ShrinkOnUnit.
 * A lost link ends either loop early and is reported after it.
 */
#include "check/cli/ShrinkCommand.h"

#include "check/link/OpenLink.h"
#include "check/report/RunExplanation.h"
#include "check/run/ExitStatus.h"
#include "check/run/SessionSettings.h"
#include "core/explain/FailureStatements.h"
#include "core/model/HexWord.h"

namespace fpw {
namespace {

std::string Pattern(const std::optional<std::uint32_t>& pattern) {
  return pattern ? FormatHexWord(*pattern) : std::string("none");
}

}  // namespace

ShrinkChain ShrinkOnUnit(UnitQueries& unit, const CaseResult& original, const FeatureSet& required,
                         const RunOptions& options) {
  // A simpler case may show further features but must keep all the required ones: with A and B
  // required, A, B and C counts as the same failure, and A alone does not. A result that is no
  // wrong answer is turned down before its features are looked at.
  const auto fails_the_same_way = [&](const CaseResult& result) {
    if (!IsWrongAnswer(result.verdict)) return false;
    const FeatureSet features = FeaturesOfResult(result, options.reading, options.rounding);
    return (features & required) == required;
  };
  return ShrinkFailure(
      original, options.shrink_cases,
      [&](const std::vector<OperationCase>& cases) { return unit.Ask(cases); }, fails_the_same_way);
}

std::string ChainText(const ShrinkChain& chain) {
  std::string text;
  for (const CaseResult& step : chain.steps) {
    text += "  " + FormatOperationLine(step.test_case) + " -> " + Pattern(step.got) +
            " (expected " + Pattern(step.expected) + ")\n";
  }
  return text;
}

std::string ShrinkStatements(Transport& transport, const std::string& port,
                             const std::vector<FailureStatement>& statements,
                             const RunOptions& options) {
  const CaseJudge judge(options.reading, options.rounding, options.ulps,
                        options.platform.Resolved(), options.exact_nan);
  UnitQueries unit(transport, judge, port, SessionSettings(options));
  std::string text;
  for (std::size_t i = 0; i < statements.size(); ++i) {
    const FailureStatement& statement = statements[i];
    const std::vector<CaseResult> first = unit.Ask({statement.example});
    // With no result there is nothing to compare. The loop ends, and the chains found so far are
    // still returned.
    if (first.empty()) break;
    FeatureSet required;
    required.set(static_cast<std::size_t>(statement.feature));
    for (const auto& more : {statement.and_feature, statement.answer}) {
      if (more) required.set(static_cast<std::size_t>(*more));
    }
    // The unit's fresh answer decides, not the one recorded in the run, so a failure that does not
    // repeat is reported and skipped.
    if ((FeaturesOfResult(first[0], options.reading, options.rounding) & required) != required) {
      text += "  shrink " + std::to_string(i + 1) + ": " + FormatOperationLine(statement.example) +
              " no longer fails that way\n";
      continue;
    }
    const ShrinkChain chain = ShrinkOnUnit(unit, first[0], required, options);
    // The 1 added is the example itself, asked above before the search began: 22 cases sent by the
    // search are shown as 23.
    text += "  shrink " + std::to_string(i + 1) + ", after " + std::to_string(chain.sent + 1) +
            " cases sent:\n" + ChainText(chain);
  }
  if (!unit.LostReason().empty()) {
    text += "  shrink stopped: link lost on " + port + ": " + unit.LostReason() + "\n";
  }
  return text;
}

int RunShrink(const ShrinkOptions& options, std::FILE* out, std::FILE* err) {
  const RunOptions& run = options.run;
  LinkSettings link;
  link.baud = run.baud;
  link.connect_timeout = std::chrono::milliseconds(run.connect_timeout_ms);
  link.stderr_sink = [&](std::string_view line) {
    std::fprintf(err, "%s: %.*s\n", run.ports[0].c_str(), static_cast<int>(line.size()),
                 line.data());
  };
  link.quiet_time = std::chrono::milliseconds(run.timeout_ms);
  link.quiet_hint = [&, hint = ExecQuietHint(run.ports[0], run)] {
    std::fprintf(err, "fpu-check: %s\n", hint.c_str());
  };
  std::string error;
  const std::unique_ptr<Transport> transport = OpenLink(run.ports[0], link, error);
  if (!transport) {
    std::fprintf(err, "fpu-check: cannot open %s: %s\n", run.ports[0].c_str(), error.c_str());
    return kExitTrouble;
  }
  const CaseJudge judge(run.reading, run.rounding, run.ulps, run.platform.Resolved(),
                        run.exact_nan);
  UnitQueries unit(*transport, judge, run.ports[0], SessionSettings(run));
  bool any_failed = false;
  for (const OperationCase& test_case : options.cases) {
    const std::vector<CaseResult> first = unit.Ask({test_case});
    if (first.empty()) break;
    const CaseResult& original = first[0];
    const std::string line = FormatOperationLine(test_case);
    if (!IsWrongAnswer(original.verdict)) {
      std::fprintf(out, "%s: %s (answer \"%s\"), nothing to shrink\n", line.c_str(),
                   std::string(VerdictName(original.verdict)).c_str(), original.answer.c_str());
      continue;
    }
    any_failed = true;
    // The same failure: every feature of the case, and the answer's leading one.
    FeatureSet required = FeaturesOfResult(original, run.reading, run.rounding);
    // The leading answer feature must be read before the loop clears everything past
    // kLastCaseFeature, and is put back afterwards. A result with two case features and three
    // answer features thus requires 2 + 1 = 3.
    const std::optional<Feature> answer = LeadingAnswerFeature(required);
    for (std::size_t i = static_cast<std::size_t>(kLastCaseFeature) + 1; i < kFeatureCount; ++i) {
      required.reset(i);
    }
    if (answer) required.set(static_cast<std::size_t>(*answer));
    const ShrinkChain chain = ShrinkOnUnit(unit, original, required, run);
    std::fprintf(out, "%s: the simplest of %zu steps, after %llu cases sent\n%s", line.c_str(),
                 chain.steps.size(), static_cast<unsigned long long>(chain.sent + 1),
                 ChainText(chain).c_str());
  }
  // A lost link outranks the failures found: the status is kExitTrouble even when chains were
  // already printed.
  if (!unit.LostReason().empty()) {
    std::fprintf(err, "fpu-check: link lost on %s: %s\n", run.ports[0].c_str(),
                 unit.LostReason().c_str());
    return kExitTrouble;
  }
  return any_failed ? kExitFailed : kExitPassed;
}

}  // namespace fpw
