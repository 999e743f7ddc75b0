#include "check/cli/CheckRun.h"

#include <QEventLoop>
#include <algorithm>
#include <cinttypes>
#include <csignal>

#include "check/cli/ExplainCommand.h"
#include "check/cli/RunCases.h"
#include "check/cli/ShrinkCommand.h"
#include "check/cli/TextFile.h"
#include "check/cli/SessionSettings.h"
#include "check/cli/UnitQueries.h"
#include "check/link/OpenLink.h"
#include "check/link/SignalPipe.h"
#include "check/report/FailureMapPage.h"

namespace fpw {
namespace {

// "3 after a timeout, 1 after a garbled line", the reasons that occurred.
std::string RerunReasonsText(const LinkSession::Counts& counts) {
  using Reason = LinkSession::RerunReason;
  constexpr std::pair<Reason, const char*> kReasons[] = {
      {Reason::kTimeout, "after a timeout"},
      {Reason::kExtraLine, "after a line beyond one per case"},
      {Reason::kGarbled, "after a garbled line"},
      {Reason::kOtherAnswer, "after an answer that fits another case"},
  };
  std::string text;
  for (const auto& [reason, words] : kReasons) {
    const std::uint64_t count = counts.reruns_by[static_cast<std::size_t>(reason)];
    if (count == 0) continue;
    text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + words;
  }
  return text;
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string SignalName(int signal_number) {
  switch (signal_number) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "signal " + std::to_string(signal_number);
  }
}

}  // namespace

CheckRun::CheckRun(RunOptions options, std::uint64_t seed, std::unique_ptr<CaseSource> source,
                   std::FILE* err, bool err_is_terminal)
    : options_(std::move(options)),
      seed_(seed),
      source_(std::move(source)),
      err_(err),
      judge_(options_.reading, options_.rounding, options_.ulps, options_.tininess),
      explanation_(options_.reading, options_.rounding),
      progress_(err, err_is_terminal, options_.cases) {}

CheckRun::~CheckRun() = default;

void CheckRun::Say(const std::string& message) {
  progress_.Finish();
  std::fprintf(err_, "fpu-check: %s\n", message.c_str());
  std::fflush(err_);
}

void CheckRun::RelayStderr(const std::string& port, std::string_view line) {
  progress_.Finish();
  std::fprintf(err_, "%s: %.*s\n", port.c_str(), static_cast<int>(line.size()), line.data());
  std::fflush(err_);
}

std::string CheckRun::ReplayText() const {
  std::string roundings(RoundingName(options_.rounding));
  for (std::size_t i = 1; i < options_.roundings.size(); ++i) {
    roundings += "," + std::string(RoundingName(options_.roundings[i]));
  }
  return "seed=" + std::to_string(seed_) + " model=" + std::string(ReadingName(options_.reading)) +
         " rounding=" + roundings +
         " ulps=" + std::to_string(options_.ulps) +
         (options_.dialect.answers.GivesFlags()
              ? " tininess=" + std::string(TininessName(options_.tininess))
              : "") +
         CaseOriginText(options_);
}

void CheckRun::UseGivenExpected(std::vector<std::optional<std::uint32_t>> expected) {
  given_expected_ = std::move(expected);
}

int CheckRun::Exec() {
  // Step 1: every port, then every output file, so that a bad path costs no cases.
  for (const auto& port : options_.ports) {
    LinkSettings settings;
    settings.baud = options_.baud;
    settings.connect_timeout = std::chrono::milliseconds(options_.connect_timeout_ms);
    settings.stderr_sink = [this, port](std::string_view line) { RelayStderr(port, line); };
    std::string error;
    std::unique_ptr<Transport> transport = OpenLink(port, settings, error);
    if (!transport) {
      Say("cannot open " + port + ": " + error);
      return kExitTrouble;
    }
    transports_.push_back(std::move(transport));
  }
  if (!options_.report.empty()) {
    std::string error;
    if (!csv_.Open(options_.report, ReplayText(), error)) {
      Say("cannot write " + options_.report + ": " + error);
      return kExitTrouble;
    }
  }
  for (const std::string* path : {&options_.junit, &options_.html}) {
    std::string error;
    if (!path->empty() && !WriteTextFile(*path, "", error)) {
      Say("cannot write " + *path + ": " + error);
      return kExitTrouble;
    }
  }

  // Step 2: one driver per port, all feeding from this run.
  const LinkSession::Settings settings = SessionSettings(options_);
  for (std::size_t i = 0; i < transports_.size(); ++i) {
    auto driver = std::make_unique<PortDriver>(*transports_[i], *this, judge_, options_.ports[i],
                                               settings);
    connect(driver.get(), &PortDriver::Finished, this, &CheckRun::OnDriverFinished);
    drivers_.push_back(std::move(driver));
  }
  SignalPipe stop_signals;
  if (stop_signals.Install()) {
    connect(&stop_signals, &SignalPipe::Received, this, &CheckRun::Interrupt);
  }

  // Step 3: run until every unit is done or the run stops.
  QEventLoop loop;
  clock_.start();
  for (auto& driver : drivers_) driver->Start();
  while (!AllDone()) loop.processEvents(QEventLoop::WaitForMoreEvents);
  const double seconds = static_cast<double>(clock_.nsecsElapsed()) / 1e9;

  // Step 4: the summary and the reports.
  progress_.Finish();
  std::fputs(Summary(seconds).c_str(), err_);
  if (options_.shrink && !interrupted_ && !lost_) std::fputs(ShrinkText().c_str(), err_);
  std::fflush(err_);
  bool reports_ok = !report_failed_;
  std::string error;
  if (!csv_.Close(error) && !report_failed_) {
    Say("cannot write " + options_.report + ": " + error);
    reports_ok = false;
  }
  if (!options_.junit.empty() &&
      !junit_.Save(options_.junit, seconds, ReplayText(), tally_, cut_short_, error)) {
    Say("cannot write " + options_.junit + ": " + error);
    reports_ok = false;
  }
  if (!options_.html.empty() &&
      !WriteTextFile(options_.html, FailureMapPage({ReplayText()}, tally_, map_, explanation_),
                     error)) {
    Say("cannot write " + options_.html + ": " + error);
    reports_ok = false;
  }
  if (interrupted_) return kExitInterrupted;
  if (lost_ || !reports_ok) return kExitTrouble;
  return tally_.failures() > 0 ? kExitFailed : kExitPassed;
}

void CheckRun::Interrupt(int signal_number) {
  if (abandoned_) return;
  if (interrupted_) {
    abandoned_ = true;
    Say(SignalName(signal_number) + " again: stopping at once, without the answers in flight");
    return;
  }
  interrupted_ = true;
  LinkSession::Clock::duration wait{};
  for (const auto& driver : drivers_) wait = std::max(wait, driver->session().SettleTime());
  const double wait_seconds = std::chrono::duration<double>(wait).count();
  Say("interrupted by " + SignalName(signal_number) + "; waiting at most " +
      Fixed(wait_seconds, 1) + " s for the answers in flight (signal again to stop at once)");
  CutShort("interrupted by " + SignalName(signal_number));
  StopAll();
}

void CheckRun::CutShort(const std::string& reason) {
  cut_short_ += (cut_short_.empty() ? "" : "; ") + reason;
}

std::optional<NumberedCase> CheckRun::NextCase() {
  if (stopping_ || dealt_ >= options_.cases) return std::nullopt;
  const auto test_case = source_->Next();
  if (!test_case) return std::nullopt;
  NumberedCase numbered{++dealt_, *test_case};
  if (!options_.roundings.empty()) {
    numbered.rounding = options_.roundings[(dealt_ - 1) % options_.roundings.size()];
  }
  if (given_expected_ && dealt_ <= given_expected_->size()) {
    numbered.expected_given = true;
    numbered.expected = (*given_expected_)[dealt_ - 1];
  }
  return numbered;
}

void CheckRun::Finish(CaseResult result) {
  tally_.Add(result);
  if (!csv_.Write(result) && !report_failed_) {
    // Cases whose rows cannot be kept are not worth sending.
    report_failed_ = true;
    Say("cannot write " + options_.report + ": " + csv_.error() + "; stopping");
    CutShort("cannot write " + options_.report + ": " + csv_.error());
    StopAll();
  }
  if (!options_.junit.empty()) junit_.Add(result);
  if (!options_.html.empty()) map_.Add(result);
  explanation_.Add(result);
  progress_.Update(tally_.done(), tally_.failures());
  if (options_.max_failures && tally_.failures() >= *options_.max_failures && !stopping_) {
    Say("stopping after " + std::to_string(tally_.failures()) + " failed cases");
    StopAll();
  }
}

void CheckRun::OnDriverFinished() {
  for (auto& driver : drivers_) {
    if (driver->Lost() && !driver->Done() && !lost_) {
      lost_ = true;
      const bool gave_up = !driver->session().failure().empty();
      const std::string reason = (gave_up ? "gave up on " : "link lost on ") + driver->port() +
                                 ": " + driver->LostReason();
      Say(reason);
      CutShort(reason);
      StopAll();
    }
  }
}

void CheckRun::StopAll() {
  stopping_ = true;
  for (auto& driver : drivers_) driver->Stop();
}

bool CheckRun::AllDone() const {
  if (abandoned_) return true;
  for (const auto& driver : drivers_) {
    if (!driver->Lost() && !driver->Done()) return false;
  }
  return true;
}

std::string CheckRun::Summary(double seconds) const {
  // Step 1: the table of verdicts by operator.
  std::string text = "fpu-check: " + std::to_string(tally_.done()) + " cases on " +
                     std::to_string(options_.ports.size()) +
                     (options_.ports.size() == 1 ? " port" : " ports") + " in " +
                     Fixed(seconds, 2) + " s\n";
  char line[160];
  std::snprintf(line, sizeof line, "  %-10s", "verdict");
  text += line;
  const std::vector<OperatorCounts> operators = tally_.ByOperator();
  for (const OperatorCounts& op : operators) {
    std::snprintf(line, sizeof line, " %9c", op.op);
    text += line;
  }
  text += "     total\n";
  for (std::size_t verdict = 0; verdict < kVerdictTable.size(); ++verdict) {
    std::snprintf(line, sizeof line, "  %-10s", std::string(kVerdictTable[verdict].name).c_str());
    text += line;
    for (const OperatorCounts& op : operators) {
      std::snprintf(line, sizeof line, " %9" PRIu64, op.counts.by_verdict[verdict]);
      text += line;
    }
    std::snprintf(line, sizeof line, " %9" PRIu64 "\n", tally_.total().by_verdict[verdict]);
    text += line;
  }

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
  text += "  " + ReplayText() + " (replay with --seed " + std::to_string(seed_) + ")\n";

  // Step 4: the rate beside the line's ceiling, from the bytes of the busier direction.
  std::uint64_t sent = 0;
  std::uint64_t received = 0;
  LinkSession::Counts counts;
  std::uint64_t unfinished = 0;
  for (const auto& driver : drivers_) {
    sent += driver->traffic().bytes_sent;
    received += driver->traffic().bytes_received;
    const auto& session_counts = driver->session().counts();
    counts.resyncs += session_counts.resyncs;
    counts.reruns += session_counts.reruns;
    counts.extra_lines += session_counts.extra_lines;
    for (std::size_t i = 0; i < counts.reruns_by.size(); ++i) {
      counts.reruns_by[i] += session_counts.reruns_by[i];
    }
    for (std::size_t i = 0; i < counts.silent_by.size(); ++i) {
      counts.silent_by[i] += session_counts.silent_by[i];
    }
    unfinished += driver->session().Unfinished();
  }
  const double rate = seconds > 0 ? static_cast<double>(tally_.done()) / seconds : 0;
  text += "  rate " + Fixed(rate, 0) + " cases/s";
  const bool serial_only = std::all_of(options_.ports.begin(), options_.ports.end(), IsSerialLink);
  if (tally_.done() > 0 && serial_only) {
    const bool sending_busier = sent >= received;
    const double bytes_per_case =
        static_cast<double>(sending_busier ? sent : received) / static_cast<double>(tally_.done());
    const double ceiling = static_cast<double>(options_.baud) / 10.0 / bytes_per_case *
                           static_cast<double>(drivers_.size());
    text += "; the line's ceiling at " + std::to_string(options_.baud) + " baud is " +
            Fixed(ceiling, 0) + " cases/s (" + Fixed(bytes_per_case, 1) + " bytes a case " +
            (sending_busier ? "sent" : "received") + ", " + Fixed(100.0 * rate / ceiling, 1) +
            "% of it)";
  }
  text += "\n";

  // Step 5: what went out of step, and what was left.
  if (counts.resyncs > 0) {
    text += "  out of step " + std::to_string(counts.resyncs) + " times: " +
            std::to_string(counts.reruns) + " uncertain cases run again (" +
            RerunReasonsText(counts) + ")\n";
  }
  if (counts.extra_lines > 0) {
    text += "  " + std::to_string(counts.extra_lines) + " lines came when no case was waiting\n";
  }
  const auto silent = [&](LinkSession::SilenceReason reason) {
    return counts.silent_by[static_cast<std::size_t>(reason)];
  };
  if (silent(LinkSession::SilenceReason::kNoLine) > 0) {
    text += "  " + std::to_string(silent(LinkSession::SilenceReason::kNoLine)) +
            " cases no-answer: no line within the settle time on any try\n";
  }
  if (silent(LinkSession::SilenceReason::kManyLines) > 0) {
    text += "  " + std::to_string(silent(LinkSession::SilenceReason::kManyLines)) +
            " cases no-answer: more than one line even alone on a quiet line\n";
  }
  if (unfinished > 0) {
    text += "  " + std::to_string(unfinished) + " cases sent but unfinished, not in the report\n";
  }

  // Step 5: why it fails, in the top statements.
  const std::vector<FailureStatement> statements = explanation_.Ranked(kSummaryStatements);
  if (!statements.empty()) {
    text += "  why it fails" +
            std::string(options_.report.empty() || options_.report == "-"
                            ? ""
                            : " (fpu-check explain " + options_.report + " for more)") +
            ":\n";
    std::string lines = StatementLines(statements, options_.reading, options_.rounding);
    for (std::size_t at = 0; at < lines.size(); at = lines.find('\n', at) + 1) {
      lines.insert(at, "  ");
    }
    text += lines;
  }
  if (explanation_.SuggestsIeee()) text += "  " + std::string(IeeeHint()) + "\n";
  return text;
}

std::string CheckRun::ShrinkText() {
  std::string text;
  const std::vector<FailureStatement> statements = explanation_.Ranked(kSummaryStatements);
  if (statements.empty() || transports_.empty()) return text;
  UnitQueries unit(*transports_[0], judge_, options_.ports[0], SessionSettings(options_));
  for (std::size_t i = 0; i < statements.size(); ++i) {
    const FailureStatement& statement = statements[i];
    const std::vector<CaseResult> first = unit.Ask({statement.example});
    if (first.empty()) break;
    FeatureSet required;
    required.set(static_cast<std::size_t>(statement.feature));
    for (const auto& more : {statement.and_feature, statement.answer}) {
      if (more) required.set(static_cast<std::size_t>(*more));
    }
    if ((FeaturesOfResult(first[0], options_.reading, options_.rounding) & required) != required) {
      text += "  shrink " + std::to_string(i + 1) + ": " + FormatCaseLine(statement.example) +
              " no longer fails that way\n";
      continue;
    }
    const ShrinkChain chain = ShrinkOnUnit(unit, first[0], required, options_);
    text += "  shrink " + std::to_string(i + 1) + ", after " + std::to_string(chain.sent + 1) +
            " cases sent:\n" + ChainText(chain);
  }
  if (!unit.LostReason().empty()) {
    text += "  shrink stopped: link lost on " + options_.ports[0] + ": " + unit.LostReason() + "\n";
  }
  return text;
}

}  // namespace fpw
