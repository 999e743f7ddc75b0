/*
 * Joins the reports of the shards of one run into one report in case order, then writes the merged
 * manifest, the pages asked for and a summary. The work goes in three stages, and a failure in one
 * stops the rest: the manifests are compared, a first read of the rows proves coverage, and a
 * second read merges them. Coverage is judged against the first manifest, and the output is opened
 * only after both checks hold. The second read passes rows through a queue with one row per input,
 * and the counts gathered there feed the manifest, the pages and the exit status.
 */
#include "check/cli/MergeCommand.h"

#include <QDateTime>
#include <algorithm>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "check/link/SignalPipe.h"
#include "check/report/CsvReport.h"
#include "check/report/FailureMapPage.h"
#include "check/report/JunitReport.h"
#include "check/report/MapTally.h"
#include "check/report/ReplayLine.h"
#include "check/report/ReportFile.h"
#include "check/report/ReportLock.h"
#include "check/report/ReportReader.h"
#include "check/report/RunExplanation.h"
#include "check/report/RunManifest.h"
#include "check/report/RunTally.h"
#include "check/report/WholeFile.h"
#include "check/run/CaseNumberSet.h"
#include "check/run/CaseRowCheck.h"
#include "check/run/ExitStatus.h"
#include "check/run/RunSummary.h"
#include "text/TextLines.h"

namespace fpw {
namespace {

// One input report, read a row at a time.
struct Input {
  std::string path;
  std::optional<LineReader> lines;
  std::unique_ptr<ReportRows> rows;
  CaseResult row;  // the next row to take

  bool Open(std::string& error) {
    lines = OpenTextLines(path, error);
    if (!lines) return false;
    rows = std::make_unique<ReportRows>(*lines);
    return true;
  }
  // The next row into `row`; false at the end, with `error` set on trouble.
  bool Advance(std::string& error) {
    if (rows->Next(row)) return true;
    // `error` is left untouched at a clean end, so callers must pass an empty one to tell the end
    // from a bad row.
    if (rows->error()) {
      error = path + ":" + std::to_string(rows->error()->line) + ": " + rows->error()->message;
    }
    return false;
  }
};

// Seconds between two manifest times, 0 when either is missing.
double SecondsBetween(const std::string& started, const std::string& ended) {
  const QDateTime from = QDateTime::fromString(QString::fromStdString(started), Qt::ISODate);
  const QDateTime to = QDateTime::fromString(QString::fromStdString(ended), Qt::ISODate);
  if (!from.isValid() || !to.isValid()) return 0;
  return static_cast<double>(from.msecsTo(to)) / 1000.0;
}

class Merge {
 public:
  Merge(const MergeOptions& options, std::FILE* err) : options_(options), err_(err) {}

  int Exec() {
    // Short-circuiting keeps the steps in order and skips the later ones after a failure. The
    // failed step has already printed its message through Fail, so only the status is left to
    // choose.
    if (!ReadManifests() || !CheckCoverage() || !WriteOutputs()) {
      return interrupted_ ? kExitInterrupted : kExitTrouble;
    }
    return tally_.failures() > 0 ? kExitFailed : kExitPassed;
  }

 private:
  bool Fail(const std::string& message) {
    std::fprintf(err_, "fpu-check: %s\n", message.c_str());
    return false;
  }

  // Step 1: every manifest, describing one run.
  bool ReadManifests() {
    for (const std::string& report : options_.reports) {
      std::string error;
      const std::string path = ManifestPath(report);
      std::optional<RunManifest> manifest = ReadManifest(path, error);
      if (!manifest) return Fail(path + ": " + error);
      if (!manifests_.empty()) {
        // The first report's manifest is the reference for all the others, and later steps take
        // the identity, model and host from it. Only the first difference is printed.
        const std::vector<std::string> differences = IdentityDifferences(
            manifests_.front().identity, options_.reports.front(), manifest->identity, report);
        if (!differences.empty()) return Fail("merge: not one run: " + differences.front());
      }
      manifests_.push_back(std::move(*manifest));
    }
    return true;
  }

  // Step 2: every case of the run in exactly one report.
  bool CheckCoverage() {
    CaseNumberSet seen;
    CaseRanges twice;
    for (const std::string& report : options_.reports) {
      // This pass needs only the case numbers, so one report is open at a time. WriteOutputs opens
      // them all again from the start.
      Input input{report, std::nullopt, nullptr, {}};
      std::string error;
      if (!input.Open(error)) return Fail(report + ": " + error);
      while (input.Advance(error)) {
        if (!seen.Insert(input.row.number)) twice.Add(input.row.number);
      }
      if (!error.empty()) return Fail(error);
    }
    if (!twice.empty()) {
      return Fail("merge: cases in more than one report: " + twice.Text() + ShardHint());
    }
    const RunManifest::Identity& identity = manifests_.front().identity;
    if (identity.numbers_from_report) {
      // No range from 1 to `cases` is assumed here, so the distinct numbers are just counted: 8
      // seen of 10 gives "2 cases missing of 10".
      if (seen.size() < identity.cases) {
        return Fail("merge: " + std::to_string(identity.cases - seen.size()) +
                    " cases missing of " + std::to_string(identity.cases));
      }
      return true;
    }
    CaseRanges missing;
    for (std::uint64_t number = 1; number <= identity.cases; ++number) {
      if (!seen.Contains(number)) missing.Add(number);
    }
    if (!missing.empty()) return Fail("merge: cases missing: " + missing.Text() + ShardHint());
    // With nothing missing, 1 to `cases` are all present, so the largest number alone shows
    // whether any lies outside the run.
    if (seen.largest() > identity.cases) {
      return Fail("merge: case " + std::to_string(seen.largest()) + " is beyond the run's " +
                  std::to_string(identity.cases));
    }
    return true;
  }

  // When the reports are shards of one split, the shards missing or given twice:
  //   "; no report of shard 2/3" or "; shard 1/3 twice"
  std::string ShardHint() const {
    const std::uint64_t count = manifests_.front().shard_count;
    // Shards count from 1, hence the extra slot. With three shards and reports of 1, 1 and 3, the
    // hint is "; shard 1/3 twice; no report of shard 2/3". Manifests with different shard counts
    // give no hint, nor does a run of a single shard.
    std::vector<int> reports_of(count + 1, 0);
    for (const RunManifest& manifest : manifests_) {
      if (manifest.shard_count != count) return "";
      ++reports_of[manifest.shard_index];
    }
    std::string hint;
    for (std::uint64_t index = 1; index <= count && count > 1; ++index) {
      const std::string shard = std::to_string(index) + "/" + std::to_string(count);
      if (reports_of[index] == 0) hint += "; no report of shard " + shard;
      if (reports_of[index] > 1) hint += "; shard " + shard + " twice";
    }
    return hint;
  }

  // Step 3: the rows in case order, taking always the lowest next row of any report.
  bool WriteOutputs() {
    // Each input's rows refer to its lines: opened only once the vector has all inputs.
    std::vector<Input> inputs;
    for (const std::string& report : options_.reports) {
      inputs.push_back({report, std::nullopt, nullptr, {}});
    }
    std::string error;
    // std::priority_queue keeps the greatest element on top, so the reversed comparison brings up
    // the lowest case number. It reads the rows in `inputs`, so an input's row may change only
    // while its index is out of the queue.
    const auto later = [&](std::size_t a, std::size_t b) {
      return inputs[a].row.number > inputs[b].row.number;
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> next(later);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      if (!inputs[i].Open(error)) return Fail(inputs[i].path + ": " + error);
      if (inputs[i].Advance(error)) next.push(i);
    }
    std::string lock_error;
    // The lock is taken before the output is opened, so a busy report is refused before this merge
    // writes to it.
    switch (lock_.Take(options_.report, lock_error)) {
      case ReportLock::Outcome::kTaken:
        break;
      case ReportLock::Outcome::kBusy:
        return Fail(BusyReportMessage(options_.report));
      case ReportLock::Outcome::kFailed:
        return Fail("cannot write " + options_.report + ": " + lock_error);
    }
    if (!csv_.OpenWhole(options_.report, error)) {
      return Fail("cannot write " + options_.report + ": " + error);
    }
    // The shards agree on the model, as their manifests have shown.
    const ReportModel model = ModelOfManifest(manifests_.front()).value_or(ReportModel{});
    explanation_.emplace(model.reading, model.rounding);
    // The rows come in case order, which the check walks the run's generator in once.
    CaseRowCheck check(GeneratedCasesOf(manifests_.front().identity));
    while (!next.empty()) {
      Input& input = inputs[next.top()];
      next.pop();
      // Asked before each row is used. `interrupted_` must be set before failing, or Exec would
      // return kExitTrouble instead of kExitInterrupted.
      if (SignalPipe::Caught() != 0) {
        interrupted_ = true;
        return Fail("merge: interrupted by " + SignalPipe::Name(SignalPipe::Caught()) + "; " +
                    options_.report + " is left as it was");
      }
      // A row is checked before it is counted or written, so a bad one reaches none of the
      // outputs. The reader still stands on this row, as the input has not advanced, so its line
      // number fits the message.
      if (const std::optional<std::string> bad = check.Check(input.row)) {
        return Fail("merge: " + input.path + ":" + std::to_string(input.rows->line()) + ": " +
                    *bad);
      }
      tally_.Add(input.row);
      if (!options_.junit.empty()) junit_.Add(input.row);
      if (!options_.html.empty()) map_.Add(input.row);
      explanation_->Add(input.row);
      if (!csv_.Write(input.row))
        return Fail("cannot write " + options_.report + ": " + csv_.error());
      // The input is out of the queue while its row is replaced, then goes back under its new
      // number: reports holding 1, 4 and 2, 3 are taken as 1, 2, 3, 4. Its index is its offset in
      // the vector, which no longer grows.
      if (input.Advance(error)) next.push(static_cast<std::size_t>(&input - inputs.data()));
      if (!error.empty()) return Fail(error);
    }
    // The report is closed before its manifest is written, so a failed close writes no manifest.
    if (!csv_.Close(error)) return Fail("cannot write " + options_.report + ": " + error);
    return WriteManifestAndPages();
  }

  bool WriteManifestAndPages() {
    RunManifest merged;
    merged.version = manifests_.front().version;
    merged.command_line = {"fpu-check", "merge"};
    merged.command_line.insert(merged.command_line.end(), options_.reports.begin(),
                               options_.reports.end());
    merged.identity = manifests_.front().identity;
    merged.host = manifests_.front().host;
    merged.baud = manifests_.front().baud;
    merged.in_flight = manifests_.front().in_flight;
    merged.timeout_ms = manifests_.front().timeout_ms;
    // Summed over the shards, not measured from first start to last end: 10:00:00 to 10:01:00 and
    // 10:00:30 to 10:02:00 make 60 + 90 = 150 seconds, though only 120 went by.
    double seconds = 0;
    merged.state = "finished";
    for (const RunManifest& manifest : manifests_) {
      for (const std::string& port : manifest.ports) merged.ports.push_back(port);
      // The times are compared as text, which gives time order for ISO strings of one format and
      // offset.
      if (merged.started.empty() || manifest.started < merged.started) {
        merged.started = manifest.started;
      }
      merged.ended = std::max(merged.ended, manifest.ended);
      // One shard that did not finish marks the whole merged run. Where several did not, the state
      // of the last one stands.
      if (manifest.state != "finished") merged.state = manifest.state;
      seconds += SecondsBetween(manifest.started, manifest.ended);
    }
    SetCounts(tally_, merged);
    std::string error;
    // A report on standard output has no manifest beside it.
    const std::string manifest_path = ManifestPath(options_.report);
    if (options_.report != "-" && !WriteManifest(manifest_path, merged, error)) {
      return Fail("cannot write " + manifest_path + ": " + error);
    }
    const std::string replay = ReplayLine(merged);
    // The report is already closed and its manifest written by now. A page that cannot be written
    // still ends the merge as trouble.
    if (!options_.junit.empty() &&
        !junit_.Save(options_.junit, {seconds, replay, merged.started, merged.host}, tally_, "",
                     error)) {
      return Fail("cannot write " + options_.junit + ": " + error);
    }
    if (!options_.html.empty() && !ReplaceFile(options_.html,
                                               FailureMapPage({replay, "report " + options_.report},
                                                              tally_, map_, *explanation_),
                                               error)) {
      return Fail("cannot write " + options_.html + ": " + error);
    }
    // The summary a run gives: the verdicts by operator, what replays it, why it fails.
    std::string summary = "fpu-check: merged " + std::to_string(tally_.done()) + " cases of " +
                          std::to_string(options_.reports.size()) + " reports into " +
                          options_.report + "\n" + VerdictTable(tally_) + "  " + replay + "\n";
    const ReportModel model = ModelOfManifest(merged).value_or(ReportModel{});
    summary +=
        WhyItFailsText(explanation_->Ranked(kSummaryStatements), explanation_->SuggestsIeee(),
                       model.reading, model.rounding, model.platform, "");
    std::fputs(summary.c_str(), err_);
    return true;
  }

  // Held by reference, so the options must outlive the Merge, as they do in RunMerge's single
  // expression.
  const MergeOptions& options_;
  std::FILE* err_;
  std::vector<RunManifest> manifests_;
  bool interrupted_ = false;
  ReportLock lock_;  // on the merged report, while it is written
  CsvReport csv_;
  JunitReport junit_;
  MapTally map_;
  std::optional<RunExplanation> explanation_;  // once the model is known
  RunTally tally_;
};

}  // namespace

int RunMerge(const MergeOptions& options, std::FILE* err) { return Merge(options, err).Exec(); }

}  // namespace fpw
