#include "check/run/CheckRun.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSysInfo>
#include <algorithm>

#include "check/link/OpenLink.h"
#include "check/link/SignalPipe.h"
#include "check/report/FailureMapPage.h"
#include "check/report/ReplayLine.h"
#include "check/report/ReportFile.h"
#include "check/report/WholeFile.h"
#include "check/run/ResumedReport.h"
#include "check/run/SessionSettings.h"

namespace fpw {
namespace {

RunManifest::Dialect DialectOf(const UnitDialectText& text) {
  RunManifest::Dialect dialect;
  dialect.send = text.send.value_or("");
  dialect.op_names = text.op_names;
  dialect.rm_names = text.rm_names;
  dialect.answer = text.answer.value_or("");
  dialect.flag_names = text.flag_names.value_or("");
  return dialect;
}

}  // namespace

std::optional<NumberedCase> CheckRun::PortFeed::NextCase() {
  if (taken_.empty()) Exchange(true);
  if (taken_.empty()) return std::nullopt;
  const NumberedCase numbered = taken_.front();
  taken_.pop_front();
  return numbered;
}

void CheckRun::PortFeed::Finish(CaseResult result) {
  // The row's text is made here, on the port's thread, and only added under the lock; a
  // run without a report has no use for it.
  result.source = run_.options_.vectors;
  texts_.push_back(run_.options_.report.empty() ? std::string() : CsvRow(result) + '\n');
  rows_.push_back(std::move(result));
  if (rows_.size() >= batch_) HandOver();
}

void CheckRun::PortFeed::HandOver() {
  // Called every time the port's loop is about to wait: most often with nothing to hand.
  if (!rows_.empty()) Exchange(false);
}

void CheckRun::PortFeed::Exchange(bool take_cases) {
  // Step 1: only the rows of cases the port still holds count; those of a lost port have
  // gone to the others.
  std::size_t kept = 0;
  {
    const std::lock_guard held_lock(mutex_);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (held_.erase(rows_[i].number) == 0) continue;
      std::swap(rows_[kept], rows_[i]);
      std::swap(texts_[kept], texts_[i]);
      ++kept;
    }
  }
  // Step 2: the rows into the run, and the next cases, under the run's one lock for both.
  // Step 3 explains the rows apart from it, so that one port can hand rows in while
  // another explains its own.
  if (kept > 0 || take_cases) {
    const std::lock_guard lock(run_.mutex_);
    for (std::size_t i = 0; i < kept; ++i) run_.Finish(rows_[i], texts_[i]);
    if (kept > 0) {
      run_.AfterRows();
      run_.WriteRows();
    }
    const std::lock_guard held_lock(mutex_);
    while (take_cases && taken_.size() < batch_) {
      std::optional<NumberedCase> numbered = run_.NextCase();
      if (!numbered) break;
      held_.emplace(numbered->number, *numbered);
      taken_.push_back(*numbered);
    }
  }
  // Step 3: the rows into the explanation, the costliest part. While another port
  // explains, they wait for a later turn rather than for the lock, up to a bound.
  for (std::size_t i = 0; i < kept; ++i) unexplained_.push_back(std::move(rows_[i]));
  rows_.clear();
  texts_.clear();
  constexpr std::size_t kMostUnexplained = 4096;
  std::unique_lock lock(run_.explanation_mutex_, std::try_to_lock);
  if (!lock && unexplained_.size() < kMostUnexplained) return;
  if (!lock) lock.lock();
  for (const CaseResult& result : unexplained_) run_.explanation_.Add(result);
  unexplained_.clear();
}

void CheckRun::PortFeed::ExplainWaiting() {
  const std::lock_guard lock(run_.explanation_mutex_);
  for (const CaseResult& result : unexplained_) run_.explanation_.Add(result);
  unexplained_.clear();
}

std::vector<NumberedCase> CheckRun::PortFeed::TakeHeld() {
  const std::lock_guard held_lock(mutex_);
  std::vector<NumberedCase> cases;
  for (const auto& [number, numbered] : held_) cases.push_back(numbered);
  held_.clear();
  return cases;
}

std::size_t CheckRun::PortFeed::Unfinished() const {
  const std::lock_guard held_lock(mutex_);
  std::size_t unsent = 0;
  for (const NumberedCase& numbered : taken_) unsent += held_.count(numbered.number);
  return held_.size() - unsent;
}

CheckRun::CheckRun(RunOptions options, RunCases cases, std::FILE* err, bool err_is_terminal,
                   Shrinker shrink)
    : options_(std::move(options)),
      cases_(std::move(cases)),
      err_(err),
      shrink_(std::move(shrink)),
      judge_(options_.reading, options_.rounding, options_.ulps, options_.platform.Resolved(),
             options_.exact_nan),
      explanation_(options_.reading, options_.rounding),
      err_is_terminal_(err_is_terminal) {
  late_rows_.setSingleShot(true);
  connect(&late_rows_, &QTimer::timeout, this, [this] {
    const std::lock_guard lock(mutex_);
    late_rows_asked_ = false;
    WriteRows();
  });
}

CheckRun::~CheckRun() = default;

void CheckRun::Say(const std::string& message) {
  if (progress_) progress_->Finish();
  std::fprintf(err_, "fpu-check: %s\n", message.c_str());
  std::fflush(err_);
}

void CheckRun::RelayStderr(const std::string& port, std::string_view line) {
  if (progress_) progress_->Finish();
  std::fprintf(err_, "%s: %.*s\n", port.c_str(), static_cast<int>(line.size()), line.data());
  std::fflush(err_);
}

std::string CheckRun::ReplayHint() const {
  // A vector file gives the same cases whatever the seed, and so does the exhaustive
  // generator in increasing order; a generator needs it.
  if (!options_.vectors.empty()) return "replay with --vectors " + options_.vectors;
  if (options_.generator == CaseGenerator::kExhaustive && !options_.seed_given) {
    return "replay with --generator " + std::string(InfoOf(CaseGenerator::kExhaustive).name);
  }
  return "replay with --seed " + std::to_string(cases_.identity.seed);
}

void CheckRun::WriteManifest(RunEnd state) {
  if (options_.report.empty() || options_.report == "-") return;
  manifest_.state = RunEndName(state);
  if (state != RunEnd::kRunning) manifest_.ended = ManifestTime();
  SetCounts(tally_, manifest_);
  std::string error;
  const std::string path = ManifestPath(options_.report);
  // A manifest that cannot be written leaves the last one written, which still says the
  // run was under way.
  if (!fpw::WriteManifest(path, manifest_, error)) {
    end_ = LaterEnd(end_, RunEnd::kCutShort);
    Say("cannot write " + path + ": " + error + "; it keeps the state it had");
  }
}

bool CheckRun::WritePages(double seconds, const std::string& cut_short, bool at_start) {
  bool written = true;
  std::string error;
  // Standard output takes one JUnit report and one map, those of the end.
  const auto wanted = [at_start](const std::string& path) {
    return !path.empty() && !(at_start && path == "-");
  };
  const std::string replay = ReplayLine(manifest_);
  if (wanted(options_.junit) &&
      !junit_.Save(options_.junit, {seconds, replay, manifest_.started, manifest_.host}, tally_,
                   cut_short, error)) {
    Say("cannot write " + options_.junit + ": " + error);
    written = false;
  }
  if (wanted(options_.html) &&
      !ReplaceFile(options_.html, FailureMapPage({replay}, tally_, map_, explanation_), error)) {
    Say("cannot write " + options_.html + ": " + error);
    written = false;
  }
  return written;
}

bool CheckRun::Resume() {
  std::string error;
  const std::optional<ResumedReport> resumed = ReadResumedReport(
      options_.resume, cases_.identity, DialectOf(options_.dialect_text), options_.shard_index,
      options_.shard_count,
      [this](const CaseResult& result) {
        done_.Insert(result.number);
        ++resumed_rows_;
        Record(result);
        explanation_.Add(result);
      },
      error);
  if (!resumed) {
    Say(error);
    return false;
  }
  if (!resumed->warning.empty()) Say(resumed->warning);
  manifest_.started = resumed->manifest.started;
  return true;
}

bool CheckRun::LockReport() {
  if (options_.report.empty()) return true;
  std::string error;
  switch (report_lock_.Take(options_.report, error)) {
    case ReportLock::Outcome::kTaken:
      return true;
    case ReportLock::Outcome::kBusy:
      Say(BusyReportMessage(options_.report));
      return false;
    case ReportLock::Outcome::kFailed:
      Say("cannot write " + options_.report + ": " + error);
      return false;
  }
  return false;
}

void CheckRun::FillManifest() {
  manifest_.version = QCoreApplication::applicationVersion().toStdString();
  for (const QString& argument : QCoreApplication::arguments()) {
    manifest_.command_line.push_back(argument.toStdString());
  }
  manifest_.identity = cases_.identity;
  manifest_.dialect = DialectOf(options_.dialect_text);
  manifest_.shard_index = options_.shard_index;
  manifest_.shard_count = options_.shard_count;
  manifest_.ports = options_.ports;
  manifest_.baud = options_.baud;
  manifest_.in_flight = options_.in_flight;
  manifest_.timeout_ms = options_.timeout_ms;
  manifest_.host = QSysInfo::machineHostName().toStdString();
  manifest_.pid = QCoreApplication::applicationPid();
  if (manifest_.started.empty()) manifest_.started = ManifestTime();
}

bool CheckRun::OpenOutputs() {
  if (!options_.report.empty()) {
    std::string error;
    const bool opened = options_.resume.empty() ? csv_.Open(options_.report, error)
                                                : csv_.OpenToAppend(options_.report, error);
    if (!opened) {
      Say("cannot write " + options_.report + ": " + error);
      return false;
    }
    // A gzip report resumed is another file now, which the lock must hold too.
    if (!options_.resume.empty() && IsGzipPath(options_.report) && !LockReport()) return false;
  }
  FillManifest();
  WriteManifest(RunEnd::kRunning);
  // The JUnit report and the map are whole from the start: a run killed before its end
  // leaves them saying so, with the rows it had then.
  return end_ == RunEnd::kRunning && WritePages(0, "the run has not ended", true);
}

bool CheckRun::OpenPort(std::size_t i) {
  feeds_.push_back(std::make_unique<PortFeed>(*this, options_.in_flight));
  PortFeed& feed = *feeds_[i];
  LinkSettings link;
  link.baud = options_.baud;
  link.connect_timeout = std::chrono::milliseconds(options_.connect_timeout_ms);
  link.stderr_sink = [this, port = options_.ports[i]](std::string_view line) {
    const std::lock_guard lock(mutex_);
    RelayStderr(port, line);
  };
  link.quiet_time = std::chrono::milliseconds(options_.timeout_ms);
  link.quiet_hint = [this, hint = ExecQuietHint(options_.ports[i], options_)] {
    const std::lock_guard lock(mutex_);
    Say(hint);
  };
  threads_.push_back(std::make_unique<PortThread>(options_, i, feed, judge_, std::move(link),
                                                  [&feed] { feed.HandOver(); }));
  std::string error;
  if (!threads_[i]->Open(error)) {
    Say("cannot open " + options_.ports[i] + ": " + error);
    return false;
  }
  connect(threads_[i].get(), &PortThread::Finished, this,
          [this, i](bool lost, bool gave_up, const QString& reason) {
            OnPortFinished(i, lost, gave_up, reason);
          });
  return true;
}

bool CheckRun::Start() {
  // The report's lock, before a resumed run reads it; what a resumed run has done, every
  // port, then every output file, so that a bad path costs no cases.
  if (!LockReport()) return false;
  if (!options_.resume.empty() && !Resume()) return false;
  for (std::size_t i = 0; i < options_.ports.size(); ++i) {
    if (!OpenPort(i)) return false;
  }
  ports_.resize(threads_.size());
  if (!cases_.warning.empty()) Say(cases_.warning);
  return OpenOutputs();
}

void CheckRun::RunToEnd() {
  // Rows are written whenever a port's loop is about to wait: at once in a slow run, in
  // batches in a fast one.
  progress_.emplace(err_, err_is_terminal_, cases_.count - std::min(cases_.count, done_.size()));
  QEventLoop loop;
  clock_.start();
  for (auto& thread : threads_) thread->StartSession();
  while (!AllDone()) loop.processEvents(QEventLoop::WaitForMoreEvents);
}

int CheckRun::End(double seconds) {
  // Step 1: the shrinks while a link lives, then every port's end.
  bool shrink = false;
  {
    const std::lock_guard lock(mutex_);
    shrink = options_.shrink && shrink_ && signals_ == 0 && end_ != RunEnd::kLost;
  }
  const std::string shrink_text = shrink ? ShrinkText() : "";
  for (auto& thread : threads_) thread->Finish();
  for (auto& feed : feeds_) feed->ExplainWaiting();
  if (const std::string trouble = cases_.source->trouble(); !trouble.empty()) {
    Say(trouble);
    end_ = LaterEnd(end_, RunEnd::kLost);
  }
  // Step 2: the summary.
  progress_->Finish();
  std::fputs(RunSummary(Snapshot(seconds), options_).c_str(), err_);
  std::fputs(shrink_text.c_str(), err_);
  std::fflush(err_);
  // Step 3: the reports. One that could not be written whole is cut short, however the
  // run ended.
  std::string error;
  if (!csv_.Close(error) && end_ != RunEnd::kCutShort) {
    Say("cannot write " + options_.report + ": " + error);
    end_ = RunEnd::kCutShort;
  }
  end_ = LaterEnd(end_, RunEnd::kFinished);
  WriteManifest(end_);
  return ExitStatus(WritePages(seconds, cut_short_, false));
}

int CheckRun::ExitStatus(bool pages_written) const {
  // A signal gives its status however the run ended, as a shell expects of a program it
  // stopped; a port lost while others went on is trouble, though every case has its row.
  if (signals_ > 0) return kExitInterrupted;
  if (!moved_notes_.empty() || !pages_written) return kExitTrouble;
  return RunExitStatus(end_, tally_.failures());
}

int CheckRun::Exec() {
  if (!Start()) return kExitTrouble;
  RunToEnd();
  return End(static_cast<double>(clock_.nsecsElapsed()) / 1e9);
}

void CheckRun::Interrupt(int signal_number) {
  const std::lock_guard lock(mutex_);
  if (signals_ >= 2) return;
  if (++signals_ == 2) {
    Say(SignalPipe::Name(signal_number) +
        " again: stopping at once, without the answers in flight");
    return;
  }
  Say("interrupted by " + SignalPipe::Name(signal_number) +
      "; waiting at most the settle time for the answers in flight (signal again to stop at "
      "once)");
  CutShort("interrupted by " + SignalPipe::Name(signal_number));
  StopAll(RunEnd::kInterrupted);
}

void CheckRun::CutShort(const std::string& reason) {
  cut_short_ += (cut_short_.empty() ? "" : "; ") + reason;
}

std::optional<NumberedCase> CheckRun::NextCase() {
  if (Stopping()) return std::nullopt;
  if (!moved_.empty()) {
    const NumberedCase numbered = moved_.front();
    moved_.pop_front();
    return numbered;
  }
  while (std::optional<NumberedCase> numbered = cases_.source->Next()) {
    if (done_.Contains(numbered->number)) continue;
    // The modes in turn go by case number, so that a shard or a resumed run gives each
    // case the mode of the whole run.
    if (!options_.roundings.empty()) {
      numbered->rounding = options_.roundings[(numbered->number - 1) % options_.roundings.size()];
    }
    return numbered;
  }
  return std::nullopt;
}

void CheckRun::WriteRows() {
  // Ports on many threads, each about to wait every few dozen cases, would otherwise write
  // a few rows each time, holding the lock.
  constexpr qint64 kRowsEveryMs = 20;
  if (!csv_.failed() && flushed_.isValid() && flushed_.elapsed() < kRowsEveryMs) {
    // The rows still go out soon even when no more come, as from a unit that stalls. The
    // run's thread is woken for that once an interval, not once a batch.
    if (late_rows_asked_) return;
    late_rows_asked_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (!late_rows_.isActive()) late_rows_.start(kRowsEveryMs);
        },
        Qt::QueuedConnection);
    return;
  }
  flushed_.start();
  if (!csv_.Flush()) ReportFailed("cannot write " + options_.report + ": " + csv_.error());
}

void CheckRun::ReportFailed(const std::string& message) {
  if (end_ == RunEnd::kCutShort) return;
  // Cases whose rows cannot be kept are not worth sending.
  Say(message + "; stopping");
  CutShort(message);
  StopAll(RunEnd::kCutShort);
}

void CheckRun::Record(const CaseResult& result) {
  tally_.Add(result);
  if (!options_.junit.empty()) junit_.Add(result);
  if (!options_.html.empty()) map_.Add(result);
}

void CheckRun::Finish(const CaseResult& result, const std::string& row) {
  Record(result);
  if (!csv_.WriteRow(row) && end_ != RunEnd::kCutShort) WriteRows();
}

void CheckRun::AfterRows() {
  progress_->Update(tally_.done() - resumed_rows_, tally_.failures());
  if (options_.max_failures && tally_.failures() >= *options_.max_failures && !Stopping()) {
    Say("stopping after " + std::to_string(tally_.failures()) + " failed cases");
    StopAll(RunEnd::kStopped);
  }
}

void CheckRun::MoveCasesOf(std::size_t port) {
  const std::vector<NumberedCase> held = feeds_[port]->TakeHeld();
  if (held.empty()) return;
  CaseRanges ranges;
  for (const NumberedCase& numbered : held) {
    ranges.Add(numbered.number);
    moved_.push_back(numbered);
  }
  std::sort(moved_.begin(), moved_.end(),
            [](const NumberedCase& a, const NumberedCase& b) { return a.number < b.number; });
  const std::string note = std::to_string(held.size()) + " cases of " + options_.ports[port] +
                           " moved to the other ports: " + ranges.Text();
  moved_notes_.push_back(note);
  Say(note);
}

void CheckRun::RestartIdlePorts() {
  // A session that has run out of cases asks for none again; a fresh one on the same
  // link takes the moved cases.
  for (std::size_t i = 0; i < ports_.size(); ++i) {
    if (ports_[i].lost || !ports_[i].finished) continue;
    ports_[i].finished = false;
    threads_[i]->StartSession();
  }
}

void CheckRun::OnPortFinished(std::size_t port, bool lost, bool gave_up, const QString& reason) {
  ports_[port] = {true, lost};
  const std::lock_guard lock(mutex_);
  if (lost) {
    const std::string why = (gave_up ? "gave up on " : "link lost on ") + options_.ports[port] +
                            ": " + reason.toStdString();
    Say(why);
    if (AnyLive() && !Stopping()) {
      MoveCasesOf(port);
    } else {
      CutShort(why);
      StopAll(RunEnd::kLost);
    }
  }
  if (!Stopping() && !moved_.empty()) RestartIdlePorts();
}

void CheckRun::StopAll(RunEnd why) {
  end_ = LaterEnd(end_, why);
  for (auto& thread : threads_) thread->StopSession();
}

bool CheckRun::AnyLive() const {
  return std::any_of(ports_.begin(), ports_.end(),
                     [](const PortState& port) { return !port.lost; });
}

bool CheckRun::AllDone() {
  if (signals_ >= 2) return true;
  for (const PortState& port : ports_) {
    if (!port.finished) return false;
  }
  const std::lock_guard lock(mutex_);
  return moved_.empty() || Stopping() || !AnyLive();
}

RunSnapshot CheckRun::Snapshot(double seconds) {
  const std::scoped_lock lock(mutex_, explanation_mutex_);
  RunSnapshot run;
  run.seconds = seconds;
  run.ports = threads_.size();
  run.tally = tally_;
  run.resumed_rows = resumed_rows_;
  run.replay = ReplayLine(manifest_);
  run.replay_hint = ReplayHint();
  run.paced = true;
  for (const auto& thread : threads_) {
    const PortThread::Totals& totals = thread->totals();
    run.bytes_sent += totals.traffic.bytes_sent;
    run.bytes_received += totals.traffic.bytes_received;
    run.counts.Add(totals.counts);
    run.paced = run.paced && thread->paced();
  }
  run.moved_notes = moved_notes_;
  run.unfinished = moved_.size();
  for (const auto& feed : feeds_) run.unfinished += feed->Unfinished();
  run.statements = explanation_.Ranked(kSummaryStatements);
  run.suggests_ieee = explanation_.SuggestsIeee();
  return run;
}

std::string CheckRun::ShrinkText() {
  std::vector<FailureStatement> statements;
  for (std::size_t i = 0; i < threads_.size(); ++i) {
    // The rows each port still holds, into the run first, so that every failure counts.
    threads_[i]->Use([this, i](Transport&) {
      feeds_[i]->HandOver();
      feeds_[i]->ExplainWaiting();
    });
  }
  {
    const std::lock_guard lock(explanation_mutex_);
    statements = explanation_.Ranked(kSummaryStatements);
  }
  const auto live =
      std::find_if(ports_.begin(), ports_.end(), [](const PortState& port) { return !port.lost; });
  if (statements.empty() || live == ports_.end()) return "";
  const std::size_t port = static_cast<std::size_t>(live - ports_.begin());
  std::string text;
  threads_[port]->Use(
      [&](Transport& transport) { text = shrink_(transport, options_.ports[port], statements); });
  return text;
}

}  // namespace fpw
