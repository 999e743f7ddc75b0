#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "check/link/CaseJudge.h"
#include "check/link/PortDriver.h"
#include "check/link/Transport.h"
#include "check/report/CsvReport.h"
#include "check/report/JunitReport.h"
#include "check/report/MapTally.h"
#include "check/report/ProgressMeter.h"
#include "check/report/ReportLock.h"
#include "check/report/RunExplanation.h"
#include "check/report/RunManifest.h"
#include "check/report/RunTally.h"
#include "check/run/CaseNumberSet.h"
#include "check/run/ExitStatus.h"
#include "check/run/PortThread.h"
#include "check/run/RunCases.h"
#include "check/run/RunEnd.h"
#include "check/run/RunOptions.h"
#include "check/run/RunSummary.h"

namespace fpw {

// One `fpu-check run`: opens the ports and the reports, deals the cases out among the
// units, writes a row per finished case, and at the end the summary on `err`. Each port
// runs on a thread of its own (PortThread); the cases, the rows and the counts are shared
// under one lock. When a unit's link is lost while others live, the cases it held go to
// the others. With --resume the rows already in the report count as done and are not
// sent again.
class CheckRun : public QObject {
  Q_OBJECT

 public:
  // What --shrink does at the end of a run: the chains of the statements' examples, asked
  // of a unit on the link of `port`, as text for the summary.
  using Shrinker = std::function<std::string(Transport& transport, const std::string& port,
                                             const std::vector<FailureStatement>& statements)>;

  // `shrink` is called when the options ask for --shrink and a link lives at the end.
  CheckRun(RunOptions options, RunCases cases, std::FILE* err, bool err_is_terminal,
           Shrinker shrink);
  ~CheckRun() override;

  // Runs to the end in a local event loop and gives the exit status. A stop signal
  // (SignalPipe, connected to Interrupt) that came before, as while a resumed run reads
  // its report, stops the run as soon as the loop runs, with every report written.
  int Exec();
  // The first call is the orderly stop: nothing more is sent, and the answers in flight
  // are awaited for at most the settle time. A second stops at once. Either way every
  // report and the summary are written with what the run has.
  void Interrupt(int signal_number);

 private:
  // The feed of one port, called from its thread. It takes cases from the run and hands
  // rows back a batch at a time, so that ports on many threads seldom wait for the lock,
  // and it keeps the cases the port holds, so that they can go to another port when
  // this one's link is lost.
  class PortFeed : public CaseFeed {
   public:
    PortFeed(CheckRun& run, std::size_t batch) : run_(run), batch_(batch) {}
    std::optional<NumberedCase> NextCase() override;
    void Finish(CaseResult result) override;
    // Hands the rows over; from the port's thread, whenever its loop is about to wait.
    void HandOver();
    // Explains the rows whose explanation waited for a busy lock; from the port's thread,
    // or once it has ended.
    void ExplainWaiting();
    // The cases the port holds, which it gives up: those of a lost link.
    std::vector<NumberedCase> TakeHeld();
    // Cases sent and without a row; once the port's thread has ended.
    std::size_t Unfinished() const;

   private:
    // Hands the rows over and, with `take_cases`, takes the next batch of cases.
    void Exchange(bool take_cases);

    CheckRun& run_;
    std::size_t batch_;
    mutable std::mutex mutex_;  // for held_, which the run's thread takes from a lost port
    std::unordered_map<std::uint64_t, NumberedCase> held_;  // taken, without a row yet
    // Only the port's thread touches these.
    std::deque<NumberedCase> taken_;       // from the run, not yet sent
    std::vector<CaseResult> rows_;         // finished, not yet handed over
    std::vector<std::string> texts_;       // their CSV rows
    std::vector<CaseResult> unexplained_;  // handed over, not yet in the explanation
  };

  // What the run's own thread knows of a port.
  struct PortState {
    bool finished = false;  // the session is done or the link lost
    bool lost = false;
  };

  // Steps of Exec. Start opens what the run needs, in the order that costs no case on a
  // bad path; false, said, on trouble.
  bool Start();
  bool OpenPort(std::size_t port);
  void RunToEnd();
  int End(double seconds);
  int ExitStatus(bool pages_written) const;

  // Locks the report for the run; false, said, when another run holds it.
  bool LockReport();
  bool OpenOutputs();
  void FillManifest();
  // The JUnit report and the map as the run stands, each replaced whole; false when one
  // cannot be written, which is said. `at_start` leaves out those on standard output.
  bool WritePages(double seconds, const std::string& cut_short, bool at_start);
  bool Resume();
  // These run under `mutex_`.
  std::optional<NumberedCase> NextCase();
  // Counts a row in the tallies, all but the explanation.
  void Record(const CaseResult& result);
  // `row` is the result's CSV row with its line end.
  void Finish(const CaseResult& result, const std::string& row);
  // After a batch of rows: the progress line and --max-failures.
  void AfterRows();
  void WriteRows();
  // Says that a report cannot be written and stops the run, once.
  void ReportFailed(const std::string& message);
  void MoveCasesOf(std::size_t port);
  // Nothing more is sent; `why` is how the run ends, unless a later end stands.
  void StopAll(RunEnd why);
  bool Stopping() const { return end_ != RunEnd::kRunning; }
  // Keeps why the run ends before its last case, for the JUnit report.
  void CutShort(const std::string& reason);

  void OnPortFinished(std::size_t port, bool lost, bool gave_up, const QString& reason);
  void RestartIdlePorts();
  bool AllDone();
  bool AnyLive() const;
  void WriteManifest(RunEnd state);
  std::string ReplayHint() const;
  RunSnapshot Snapshot(double seconds);
  // The chains of --shrink, one for the example of each statement of the summary, asked
  // of a live port on its thread.
  std::string ShrinkText();
  void Say(const std::string& message);
  // A line a unit's program wrote on its stderr, shown after the port's name.
  void RelayStderr(const std::string& port, std::string_view line);

  RunOptions options_;
  ReportLock report_lock_;  // released last, once every report is written
  RunCases cases_;
  std::FILE* err_;
  Shrinker shrink_;
  CaseJudge judge_;
  // Two locks are needed, and no more. `mutex_` holds everything the ports share with the
  // run but the explanation: the cases, the moved cases, the tallies, the rows and the
  // messages; a port hands in its rows and takes its next cases under it at once.
  // `explanation_mutex_` holds the explanation, whose rows cost the most, so that a port
  // explains its rows while another hands rows in, and takes its turn later rather than
  // wait when the lock is busy. Each feed has its own for the cases it holds, which the
  // run's thread takes from a lost port.
  std::mutex mutex_;
  std::vector<std::unique_ptr<PortFeed>> feeds_;
  std::vector<std::unique_ptr<PortThread>> threads_;
  std::vector<PortState> ports_;
  std::deque<NumberedCase> moved_;        // from lost ports, sent before any new case
  std::vector<std::string> moved_notes_;  // for the summary: which port, which cases
  CaseNumberSet done_;                    // with --resume, the cases the report has
  std::uint64_t resumed_rows_ = 0;
  CsvReport csv_;
  JunitReport junit_;
  RunTally tally_;
  MapTally map_;  // only with --html
  RunManifest manifest_;
  std::mutex explanation_mutex_;
  RunExplanation explanation_;
  std::optional<ProgressMeter> progress_;  // from the first case on
  bool err_is_terminal_;
  QElapsedTimer clock_;
  QElapsedTimer flushed_;         // since the rows were last written
  QTimer late_rows_;              // writes the rows held back by the interval
  bool late_rows_asked_ = false;  // of the run's thread, and late_rows_ not yet fired
  RunEnd end_ = RunEnd::kRunning;
  // Stop signals received: the first stops the run in order, a second at once, without
  // the answers in flight.
  int signals_ = 0;
  std::string cut_short_;  // why the run ended early; empty when it ran to its end
};

}  // namespace fpw
