#include "check/cli/CheckRun.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSysInfo>
#include <algorithm>

#include "check/cli/ExplainCommand.h"
#include "check/cli/ResumedReport.h"
#include "check/cli/SessionSettings.h"
#include "check/cli/ShrinkCommand.h"
#include "check/cli/UnitQueries.h"
#include "check/link/OpenLink.h"
#include "check/link/SignalPipe.h"
#include "check/report/FailureMapPage.h"
#include "check/report/ReportFile.h"
#include "check/report/WholeFile.h"

namespace fpw {
namespace {

// "3 after a timeout, 1 after a garbled line", the reasons that occurred.
std::string RerunReasonsText(const LinkSession::Counts& counts) {
  using Reason = LinkSession::RerunReason;
  constexpr std::pair<Reason, const char*> kReasons[] = {
      {Reason::kTimeout, "after a timeout"},
      {Reason::kExtraLine, "after lines beyond one per case"},
      {Reason::kGarbled, "to show a garbled answer again"},
      {Reason::kOtherAnswer, "to show again an answer that fits a neighbour"},
      {Reason::kLostLine, "after a lost line"},
  };
  std::string text;
  for (const auto& [reason, words] : kReasons) {
    const std::uint64_t count = counts.reruns_by[static_cast<std::size_t>(reason)];
    if (count == 0) continue;
    text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + words;
  }
  return text;
}

// Formats with a fixed number of decimals, so Fixed(3.14159, 2) gives "3.14". Text beyond the
// buffer is cut by snprintf, not written past its end.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Unset texts become empty strings. Both the manifest that is written and the dialect handed to
// ReadResumedReport come from here, so the two have the same form.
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

// Refills only when the last batch is used up, and that same exchange hands in the finished rows
// first. Still having nothing after it means that the run has no case to give now, either because
// it is stopping or because the source and the moved cases are used up.
std::optional<NumberedCase> CheckRun::PortFeed::NextCase() {
  if (taken_.empty()) Exchange(true);
  if (taken_.empty()) return std::nullopt;
  const NumberedCase numbered = taken_.front();
  taken_.pop_front();
  return numbered;
}

// rows_ and texts_ run in parallel: entry i of one belongs to entry i of the other, so both are
// pushed here even when the text is empty. A full batch is handed over at once; a smaller one
// waits for the port's loop to go idle or for the next refill.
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

// Hands in the finished rows and, if asked, takes the next batch. The rows go first, so that a
// failure limit reached by them stops the run before this port takes more cases.
void CheckRun::PortFeed::Exchange(bool take_cases) {
  // Step 1: only the rows of cases the port still holds count; those of a lost port have
  // gone to the others.
  std::size_t kept = 0;
  {
    const std::lock_guard held_lock(mutex_);
    // Erasing the number from held_ claims the case: TakeHeld can no longer move it to another
    // port, so it is counted once. A row whose number is already gone is dropped. The swaps pack
    // the kept rows at the front in their order: with rows 5, 6, 7 and 6 no longer held, 5 and 7
    // end up first and kept is 2.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (held_.erase(rows_[i].number) == 0) continue;
      std::swap(rows_[kept], rows_[i]);
      std::swap(texts_[kept], texts_[i]);
      ++kept;
    }
  }
  // Steps 2 to 4 take the three locks that every port takes, one at a time, so that one
  // port can take cases while another hands its rows to the run and a third explains its
  // own.
  // Step 2: the rows into the run.
  if (kept > 0) {
    const std::lock_guard lock(run_.mutex_);
    for (std::size_t i = 0; i < kept; ++i) run_.Finish(rows_[i], texts_[i]);
    run_.AfterRows();
    run_.WriteRows();
  }
  // Step 3: the next cases.
  if (take_cases) {
    const std::lock_guard cases_lock(run_.cases_mutex_);
    // The feed's lock is held as well, because held_ is also emptied by the run's thread in
    // TakeHeld. A case enters held_ in the same step as taken_, so a port lost before sending it
    // still gives it back.
    const std::lock_guard held_lock(mutex_);
    while (taken_.size() < batch_) {
      std::optional<NumberedCase> numbered = run_.NextCase();
      if (!numbered) break;
      held_.emplace(numbered->number, *numbered);
      taken_.push_back(*numbered);
    }
  }
  // Step 4: the rows into the explanation, the costliest part. While another port
  // explains, they wait for a later turn rather than for the lock, up to a bound.
  for (std::size_t i = 0; i < kept; ++i) unexplained_.push_back(std::move(rows_[i]));
  rows_.clear();
  texts_.clear();
  constexpr std::size_t kMostUnexplained = 4096;
  // A port that finds the lock busy leaves with its rows queued in unexplained_. From 4096 queued
  // rows on it waits for the lock instead, which bounds the memory when the explanation falls
  // behind.
  std::unique_lock lock(run_.explanation_mutex_, std::try_to_lock);
  if (!lock && unexplained_.size() < kMostUnexplained) return;
  if (!lock) lock.lock();
  for (const CaseResult& result : unexplained_) run_.explanation_.Add(result);
  unexplained_.clear();
}

// Unlike Exchange, this waits for the lock, so nothing stays queued afterwards. It must run before
// the explanation is ranked for good, or the last rows of a port would be missing from it.
void CheckRun::PortFeed::ExplainWaiting() {
  const std::lock_guard lock(run_.explanation_mutex_);
  for (const CaseResult& result : unexplained_) run_.explanation_.Add(result);
  unexplained_.clear();
}

// Empties the port's claim on its cases, both those sent without a result and those not yet sent.
// Rows for them that the port hands in later are dropped by Exchange.
std::vector<NumberedCase> CheckRun::PortFeed::TakeHeld() {
  const std::lock_guard held_lock(mutex_);
  std::vector<NumberedCase> cases;
  for (const auto& [number, numbered] : held_) cases.push_back(numbered);
  held_.clear();
  return cases;
}

// Counts the cases that were passed on for sending but whose rows have not been handed in. With 10
// held and 4 of those still in taken_, the answer is 6. Looking each taken case up in held_ keeps
// the difference from going below zero after TakeHeld has emptied held_.
std::size_t CheckRun::PortFeed::Unfinished() const {
  const std::lock_guard held_lock(mutex_);
  std::size_t unsent = 0;
  for (const NumberedCase& numbered : taken_) unsent += held_.count(numbered.number);
  return held_.size() - unsent;
}

CheckRun::CheckRun(RunOptions options, RunCases cases, std::FILE* err, bool err_is_terminal)
    : options_(std::move(options)),
      cases_(std::move(cases)),
      err_(err),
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

// Takes no lock itself: while the ports run, the caller holds mutex_, so that messages from
// several threads do not mix. progress_ is empty until Exec sets it, hence the test.
void CheckRun::Say(const std::string& message) {
  if (progress_) progress_->Finish();
  std::fprintf(err_, "fpu-check: %s\n", message.c_str());
  std::fflush(err_);
}

// The line is a string_view with no terminating zero, so its length is passed as the precision.
void CheckRun::RelayStderr(const std::string& port, std::string_view line) {
  if (progress_) progress_->Finish();
  std::fprintf(err_, "%s: %.*s\n", port.c_str(), static_cast<int>(line.size()), line.data());
  std::fflush(err_);
}

std::string CheckRun::ReplayText() const {
  std::string roundings(RoundingName(options_.rounding));
  for (std::size_t i = 1; i < options_.roundings.size(); ++i) {
    roundings += "," + std::string(RoundingName(options_.roundings[i]));
  }
  std::string text = "seed=" + std::to_string(cases_.identity.seed) +
                     " model=" + std::string(ReadingName(options_.reading)) +
                     " rounding=" + roundings + " ulps=" + std::to_string(options_.ulps);
  // The platform, and the fields that differ from its own.
  const Platform platform = options_.platform.Resolved();
  const Platform base = PlatformOf(platform.architecture);
  if (platform.architecture != Architecture::kRiscV) {
    text += " platform=" + std::string(ArchitectureName(platform.architecture));
  }
  if (options_.dialect.answers.GivesFlags()) {
    text += " tininess=" + std::string(TininessName(platform.tininess));
  }
  if (platform.nan != base.nan) text += " nan=" + std::string(NaNRuleName(platform.nan));
  if (platform.min_max != base.min_max) {
    text += " min_max=" + std::string(MinMaxName(platform.min_max));
  }
  if (platform.int_overflow != base.int_overflow) {
    text += " int_overflow=" + std::string(IntOverflowName(platform.int_overflow));
  }
  if (!platform.exact_conversions) text += " no_exact";
  if (options_.exact_nan) text += " nan_bits=exact";
  text += CaseOriginText(options_);
  if (options_.shard_count > 1) {
    text += " shard=" + std::to_string(options_.shard_index) + "/" +
            std::to_string(options_.shard_count);
  }
  return text;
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

void CheckRun::WriteManifest(const std::string& state) {
  if (options_.report.empty() || options_.report == "-") return;
  manifest_.state = state;
  if (state != "running") manifest_.ended = ManifestTime();
  manifest_.done = tally_.done();
  manifest_.failures = tally_.failures();
  manifest_.verdicts.clear();
  for (std::size_t verdict = 0; verdict < kVerdictTable.size(); ++verdict) {
    manifest_.verdicts[std::string(kVerdictTable[verdict].name)] =
        tally_.total().by_verdict[verdict];
  }
  std::string error;
  const std::string path = ManifestPath(options_.report);
  // A manifest that cannot be written leaves the last one written, which still says the
  // run was under way.
  if (!fpw::WriteManifest(path, manifest_, error)) {
    report_failed_ = true;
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
  if (wanted(options_.junit) &&
      !junit_.Save(options_.junit, {seconds, ReplayText(), manifest_.started, manifest_.host},
                   tally_, cut_short, error)) {
    Say("cannot write " + options_.junit + ": " + error);
    written = false;
  }
  if (wanted(options_.html) &&
      !ReplaceFile(options_.html, FailureMapPage({ReplayText()}, tally_, map_, explanation_),
                   error)) {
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
  WriteManifest("running");
  // The JUnit report and the map are whole from the start: a run killed before its end
  // leaves them saying so, with the rows it had then.
  return !report_failed_ && WritePages(0, "the run has not ended", true);
}

int CheckRun::Exec() {
  // Step 1: the report's lock, before a resumed run reads it; what a resumed run has done,
  // every port, then every output file, so that a bad path costs no cases.
  if (!LockReport()) return kExitTrouble;
  if (!options_.resume.empty() && !Resume()) return kExitTrouble;
  for (std::size_t i = 0; i < options_.ports.size(); ++i) {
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
      return kExitTrouble;
    }
    connect(threads_[i].get(), &PortThread::Finished, this,
            [this, i](bool lost, bool gave_up, const QString& reason) {
              OnPortFinished(i, lost, gave_up, reason);
            });
  }
  ports_.resize(threads_.size());
  if (!cases_.warning.empty()) Say(cases_.warning);
  if (!OpenOutputs()) return kExitTrouble;

  // Step 2: run until every unit is done or the run stops. Rows are written whenever a
  // port's loop is about to wait: at once in a slow run, in batches in a fast one.
  progress_.emplace(err_, err_is_terminal_, cases_.count - std::min(cases_.count, done_.size()));
  QEventLoop loop;
  clock_.start();
  for (auto& thread : threads_) thread->StartSession();
  while (!AllDone()) loop.processEvents(QEventLoop::WaitForMoreEvents);
  const double seconds = static_cast<double>(clock_.nsecsElapsed()) / 1e9;
  std::string shrink_text;
  if (options_.shrink && !interrupted_ && !lost_) shrink_text = ShrinkText();
  for (auto& thread : threads_) thread->Finish();
  for (auto& feed : feeds_) feed->ExplainWaiting();
  if (const std::string trouble = cases_.source->trouble(); !trouble.empty()) {
    Say(trouble);
    lost_ = true;
  }

  // Step 3: the summary and the reports.
  progress_->Finish();
  std::fputs(Summary(seconds).c_str(), err_);
  std::fputs(shrink_text.c_str(), err_);
  std::fflush(err_);
  bool reports_ok = !report_failed_;
  std::string error;
  if (!csv_.Close(error) && !report_failed_) {
    Say("cannot write " + options_.report + ": " + error);
    reports_ok = false;
  }
  // A report that could not be written whole is cut short, however the run ended.
  WriteManifest(report_failed_ ? "cut-short"
                : interrupted_ ? "interrupted"
                : lost_        ? "lost"
                : stopping_    ? "stopped"
                               : "finished");
  reports_ok = reports_ok && !report_failed_;
  reports_ok = WritePages(seconds, cut_short_, false) && reports_ok;
  if (interrupted_) return kExitInterrupted;
  if (lost_ || !moved_notes_.empty() || !reports_ok) return kExitTrouble;
  return tally_.failures() > 0 ? kExitFailed : kExitPassed;
}

void CheckRun::Interrupt(int signal_number) {
  const std::lock_guard lock(mutex_);
  if (abandoned_) return;
  if (interrupted_) {
    abandoned_ = true;
    Say(SignalPipe::Name(signal_number) +
        " again: stopping at once, without the answers in flight");
    return;
  }
  interrupted_ = true;
  Say("interrupted by " + SignalPipe::Name(signal_number) +
      "; waiting at most the settle time for the answers in flight (signal again to stop at "
      "once)");
  CutShort("interrupted by " + SignalPipe::Name(signal_number));
  StopAll();
}

// Reasons add up, joined by "; ", and go into the JUnit report.
void CheckRun::CutShort(const std::string& reason) {
  cut_short_ += (cut_short_.empty() ? "" : "; ") + reason;
}

// The caller holds cases_mutex_. Moved cases go out before new ones and already carry their
// rounding mode. Once the run is stopping nothing is given, even if moved cases remain; Summary
// counts those as unfinished.
std::optional<NumberedCase> CheckRun::NextCase() {
  if (stopping_) return std::nullopt;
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
      // Case numbers start at 1, hence the subtraction. With three modes, cases 1 and 4 get the
      // first mode and case 5 the second.
      numbered->rounding = options_.roundings[(numbered->number - 1) % options_.roundings.size()];
    }
    return numbered;
  }
  return std::nullopt;
}

// The caller holds mutex_. The first call flushes at once, because flushed_ is not valid yet, and
// a failed file skips the interval so that the failure is reported without delay. Otherwise a call
// within 20 ms of the last flush only asks for a later one: after a flush at 0 ms, a call at 5 ms
// starts the timer, which fires at about 25 ms.
void CheckRun::WriteRows() {
  // Ports on many threads, each about to wait every few dozen cases, would otherwise write
  // a few rows each time, holding the lock.
  constexpr qint64 kRowsEveryMs = 20;
  if (!csv_.failed() && flushed_.isValid() && flushed_.elapsed() < kRowsEveryMs) {
    // The rows still go out soon even when no more come, as from a unit that stalls. The
    // run's thread is woken for that once an interval, not once a batch.
    if (late_rows_asked_) return;
    late_rows_asked_ = true;
    // A QTimer may only be started from its own thread, while this code mostly runs on a port's
    // thread, so the start is queued to the run's thread.
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (!late_rows_.isActive()) late_rows_.start(kRowsEveryMs);
        },
        Qt::QueuedConnection);
    return;
  }
  flushed_.start();
  if (!csv_.Flush() && !report_failed_) {
    // Cases whose rows cannot be kept are not worth sending.
    report_failed_ = true;
    Say("cannot write " + options_.report + ": " + csv_.error() + "; stopping");
    CutShort("cannot write " + options_.report + ": " + csv_.error());
    StopAll();
  }
}

// Shared by fresh and resumed rows, so both count alike in the tallies, the JUnit report and the
// failure map.
void CheckRun::Record(const CaseResult& result) {
  tally_.Add(result);
  if (!options_.junit.empty()) junit_.Add(result);
  if (!options_.html.empty()) map_.Add(result);
}

// A row that cannot be written goes on to WriteRows, which announces the failure and stops the
// run. After that, report_failed_ keeps this from repeating.
void CheckRun::Finish(const CaseResult& result, const std::string& row) {
  Record(result);
  if (!csv_.WriteRow(row) && !report_failed_) WriteRows();
}

// Runs once a batch with mutex_ held. Progress leaves the resumed rows out, but the failure limit
// counts them: with a limit of 10 and 8 failures in the old report, two new ones stop the run. The
// count may pass the limit, since a whole batch is added before the test.
void CheckRun::AfterRows() {
  progress_->Update(tally_.done() - resumed_rows_, tally_.failures());
  if (options_.max_failures && tally_.failures() >= *options_.max_failures && !stopping_) {
    Say("stopping after " + std::to_string(tally_.failures()) + " failed cases");
    StopAll();
  }
}

// The caller holds mutex_, which covers the note and the message. TakeHeld takes and releases the
// feed's lock before cases_mutex_ is taken, which keeps to the lock order used in Exchange.
void CheckRun::MoveCasesOf(std::size_t port) {
  const std::vector<NumberedCase> held = feeds_[port]->TakeHeld();
  if (held.empty()) return;
  CaseRanges ranges;
  const std::lock_guard cases_lock(cases_mutex_);
  for (const NumberedCase& numbered : held) {
    ranges.Add(numbered.number);
    moved_.push_back(numbered);
  }
  // Sorting merges these cases with those of a port lost earlier, so that they go out in the order
  // of their numbers.
  std::sort(moved_.begin(), moved_.end(),
            [](const NumberedCase& a, const NumberedCase& b) { return a.number < b.number; });
  const std::string note = std::to_string(held.size()) + " cases of " + options_.ports[port] +
                           " moved to the other ports: " + ranges.Text();
  moved_notes_.push_back(note);
  Say(note);
}

// The caller holds cases_mutex_. Clearing finished before the session starts makes AllDone wait
// for the port again. Ports still running need no restart, as their next refill takes moved cases
// first.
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
  // The state is set before AnyLive is asked, so a lost port does not count itself as a live one
  // that could take its cases.
  ports_[port] = {true, lost};
  const std::lock_guard lock(mutex_);
  if (lost) {
    Say((gave_up ? "gave up on " : "link lost on ") + options_.ports[port] + ": " +
        reason.toStdString());
    if (AnyLive() && !stopping_) {
      MoveCasesOf(port);
    } else {
      // With no port left to take the cases, or with the run already stopping, the loss ends the
      // run. The cases stay in the feed, where Summary counts those that were sent.
      lost_ = true;
      const std::string lost_reason = (gave_up ? "gave up on " : "link lost on ") +
                                      options_.ports[port] + ": " + reason.toStdString();
      CutShort(lost_reason);
      StopAll();
    }
  }
  // This is tested for normal endings too. A port may have run out of cases just before another's
  // were moved, with its signal still queued at that time; RestartIdlePorts passed over it then,
  // and it is restarted here.
  const std::lock_guard cases_lock(cases_mutex_);
  if (!stopping_ && !moved_.empty()) RestartIdlePorts();
}

// The flag makes NextCase give nothing more, while StopSession ends what each port is doing.
// Callers hold mutex_.
void CheckRun::StopAll() {
  stopping_ = true;
  for (auto& thread : threads_) thread->StopSession();
}

bool CheckRun::AnyLive() const {
  return std::any_of(ports_.begin(), ports_.end(),
                     [](const PortState& port) { return !port.lost; });
}

// Finished ports are not enough while moved cases wait, unless the run is stopping or no live port
// is left to take them. abandoned_ is tested first, so that a second signal need not wait for any
// port.
bool CheckRun::AllDone() {
  if (abandoned_) return true;
  for (const PortState& port : ports_) {
    if (!port.finished) return false;
  }
  const std::lock_guard lock(mutex_);
  const std::lock_guard cases_lock(cases_mutex_);
  return moved_.empty() || stopping_ || !AnyLive();
}

std::string CheckRun::Summary(double seconds) const {
  // Step 1: the table of verdicts by operator.
  std::string text = "fpu-check: " + std::to_string(tally_.done()) + " cases on " +
                     std::to_string(options_.ports.size()) +
                     (options_.ports.size() == 1 ? " port" : " ports") + " in " +
                     Fixed(seconds, 2) + " s";
  if (resumed_rows_ > 0) text += ", " + std::to_string(resumed_rows_) + " of them from the report";
  text += "\n" + VerdictTable(tally_);

  // Step 2: with modes in turn, how each mode fared.
  if (!options_.roundings.empty()) {
    text += "  failed by rounding:";
    const char* separator = " ";
    for (const Rounding rounding : options_.roundings) {
      const VerdictCounts& counts = tally_.InRounding(rounding);
      text += separator + std::string(RoundingName(rounding)) + " " +
              std::to_string(counts.failures) + " of " + std::to_string(counts.cases);
      separator = ", ";
    }
    text += "\n";
  }

  // Step 3: what replays the run.
  text += "  " + ReplayText() + " (" + ReplayHint() + ")\n";

  // Step 4: the rate beside the line's ceiling, from the bytes of the busier direction.
  // Only a serial port has a ceiling: a pseudo-terminal takes any baud rate and ignores it.
  std::uint64_t sent = 0;
  std::uint64_t received = 0;
  LinkSession::Counts counts;
  for (const auto& thread : threads_) {
    const PortThread::Totals& totals = thread->totals();
    sent += totals.traffic.bytes_sent;
    received += totals.traffic.bytes_received;
    counts.Add(totals.counts);
  }
  std::uint64_t unfinished = moved_.size();
  for (const auto& feed : feeds_) unfinished += feed->Unfinished();
  const bool paced = std::all_of(threads_.begin(), threads_.end(),
                                 [](const auto& thread) { return thread->paced(); });
  const std::uint64_t run_here = tally_.done() - resumed_rows_;
  const double rate = seconds > 0 ? static_cast<double>(run_here) / seconds : 0;
  text += "  rate " + Fixed(rate, 0) + " cases/s";
  if (run_here > 0) {
    const double cases = static_cast<double>(run_here);
    const double sent_per_case = static_cast<double>(sent) / cases;
    const double received_per_case = static_cast<double>(received) / cases;
    text += "; " + Fixed(sent_per_case, 1) + " bytes a case sent, " + Fixed(received_per_case, 1) +
            " received";
    if (paced) {
      const bool sending_busier = sent >= received;
      const double ceiling = static_cast<double>(options_.baud) / 10.0 /
                             std::max(sent_per_case, received_per_case) *
                             static_cast<double>(threads_.size());
      text += "; the line's ceiling at " + std::to_string(options_.baud) + " baud is " +
              Fixed(ceiling, 0) + " cases/s (" + (sending_busier ? "sending" : "receiving") + ", " +
              Fixed(100.0 * rate / ceiling, 1) + "% of it)";
    }
  }
  if (!paced) text += "; unpaced (a pseudo-terminal or another link: no line speed to compare)";
  text += "\n";

  // Step 5: what went out of step, what moved, and what was left.
  if (counts.reruns > 0) {
    text += "  " + std::to_string(counts.reruns) + " cases run again (" +
            RerunReasonsText(counts) + ")";
    if (counts.resyncs > 0) {
      text += "; out of step " + std::to_string(counts.resyncs) + " times";
    }
    text += "\n";
  }
  if (counts.extra_lines > 0) {
    text += "  " + std::to_string(counts.extra_lines) + " lines came when no case was waiting\n";
  }
  const auto silent = [&](LinkSession::SilenceReason reason) {
    return counts.silent_by[static_cast<std::size_t>(reason)];
  };
  if (silent(LinkSession::SilenceReason::kNoLine) > 0) {
    text += "  " + std::to_string(silent(LinkSession::SilenceReason::kNoLine)) +
            " cases no-answer: no line on any try\n";
  }
  if (silent(LinkSession::SilenceReason::kManyLines) > 0) {
    text += "  " + std::to_string(silent(LinkSession::SilenceReason::kManyLines)) +
            " cases no-answer: lines came, but none could be placed on them\n";
  }
  for (const std::string& note : moved_notes_) text += "  link lost: " + note + "\n";
  if (unfinished > 0) {
    text += "  " + std::to_string(unfinished) + " cases sent but unfinished, not in the report";
    if (!options_.report.empty() && options_.report != "-") {
      text += " (finish them with --resume " + options_.report + ")";
    }
    text += "\n";
  }

  // Step 6: why it fails, in the top statements.
  const std::vector<FailureStatement> statements = explanation_.Ranked(kSummaryStatements);
  if (!statements.empty()) {
    text += "  why it fails" +
            std::string(options_.report.empty() || options_.report == "-"
                            ? ""
                            : " (fpu-check explain " + options_.report + " for more)") +
            ":\n";
    std::string lines = StatementLines(statements, options_.reading, options_.rounding,
                                       options_.platform.Resolved());
    for (std::size_t at = 0; at < lines.size(); at = lines.find('\n', at) + 1) {
      lines.insert(at, "  ");
    }
    text += lines;
  }
  if (explanation_.SuggestsIeee()) text += "  " + std::string(IeeeHint()) + "\n";
  return text;
}

// Called with no lock held, because the handover on each port's thread takes them itself. The
// statements are copied out under the lock, and the first port that is not lost does the
// shrinking. The text is empty when nothing failed or no port is live.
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
  const auto live = std::find_if(ports_.begin(), ports_.end(),
                                 [](const PortState& port) { return !port.lost; });
  if (statements.empty() || live == ports_.end()) return "";
  const std::size_t port = static_cast<std::size_t>(live - ports_.begin());
  std::string text;
  // The lambda fills a local variable by reference, which is read right after, so this relies on
  // Use returning only once the lambda has run.
  threads_[port]->Use([&](Transport& transport) {
    text = ShrinkOn(transport, options_.ports[port], statements);
  });
  return text;
}

// Asks the unit each statement's example again and shrinks it only if it still fails in the same
// way. These cases do not pass through a PortFeed, so they enter neither the tallies nor the
// report.
std::string CheckRun::ShrinkOn(Transport& transport, const std::string& port,
                               const std::vector<FailureStatement>& statements) {
  std::string text;
  UnitQueries unit(transport, judge_, port, SessionSettings(options_));
  for (std::size_t i = 0; i < statements.size(); ++i) {
    const FailureStatement& statement = statements[i];
    const std::vector<CaseResult> first = unit.Ask({statement.example});
    // Without an answer there is no point in trying the remaining statements; a lost link is
    // reported after the loop.
    if (first.empty()) break;
    FeatureSet required;
    required.set(static_cast<std::size_t>(statement.feature));
    for (const auto& more : {statement.and_feature, statement.answer}) {
      if (more) required.set(static_cast<std::size_t>(*more));
    }
    // The new result must show every required feature, and others do not matter. If two are
    // required and only one appears, the masked set differs from required and the statement is
    // passed over.
    if ((FeaturesOfResult(first[0], options_.reading, options_.rounding) & required) != required) {
      text += "  shrink " + std::to_string(i + 1) + ": " + FormatOperationLine(statement.example) +
              " no longer fails that way\n";
      continue;
    }
    const ShrinkChain chain = ShrinkOnUnit(unit, first[0], required, options_);
    // The added 1 is the example asked again above, which the chain's own count does not include.
    text += "  shrink " + std::to_string(i + 1) + ", after " + std::to_string(chain.sent + 1) +
            " cases sent:\n" + ChainText(chain);
  }
  if (!unit.LostReason().empty()) {
    text += "  shrink stopped: link lost on " + port + ": " + unit.LostReason() + "\n";
  }
  return text;
}

}  // namespace fpw
