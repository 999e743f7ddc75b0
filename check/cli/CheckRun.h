#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "check/cli/ExitStatus.h"
#include "check/cli/RunOptions.h"
#include "check/link/CaseJudge.h"
#include "check/link/PortDriver.h"
#include "check/link/Transport.h"
#include "check/report/CsvReport.h"
#include "check/report/JunitReport.h"
#include "check/report/MapTally.h"
#include "check/report/ProgressMeter.h"
#include "check/report/RunExplanation.h"
#include "check/report/RunTally.h"
#include "core/TestCase.h"

namespace fpw {

// One `fpu-check run`: opens the ports and the reports, deals the cases out among the
// units, writes a row per finished case, and at the end the summary on `err`.
class CheckRun : public QObject, public CaseFeed {
  Q_OBJECT

 public:
  CheckRun(RunOptions options, std::uint64_t seed, std::unique_ptr<CaseSource> source,
           std::FILE* err, bool err_is_terminal);
  ~CheckRun() override;

  // Judges each case against the given pattern (in case order; nothing: unchecked)
  // instead of the model's.
  void UseGivenExpected(std::vector<std::optional<std::uint32_t>> expected);

  // Runs to the end in a local event loop and gives the exit status.
  int Exec();
  // The first call is the orderly stop: nothing more is sent, and the answers in flight
  // are awaited for at most the settle time. A second stops at once. Either way every
  // report and the summary are written with what the run has.
  void Interrupt(int signal_number);

 private:
  std::optional<NumberedCase> NextCase() override;
  void Finish(CaseResult result) override;
  void OnDriverFinished();
  void StopAll();
  // Keeps why the run ends before its last case, for the JUnit report.
  void CutShort(const std::string& reason);
  bool AllDone() const;
  std::string ReplayText() const;
  std::string Summary(double seconds) const;
  // The chains of --shrink, one for the example of each statement of the summary.
  std::string ShrinkText();
  void Say(const std::string& message);
  // A line a unit's program wrote on its stderr, shown after the port's name.
  void RelayStderr(const std::string& port, std::string_view line);

  RunOptions options_;
  std::uint64_t seed_;
  std::unique_ptr<CaseSource> source_;
  std::FILE* err_;
  CaseJudge judge_;
  std::vector<std::unique_ptr<Transport>> transports_;
  std::vector<std::unique_ptr<PortDriver>> drivers_;
  CsvReport csv_;
  JunitReport junit_;
  RunTally tally_;
  MapTally map_;  // only with --html
  RunExplanation explanation_;
  std::optional<std::vector<std::optional<std::uint32_t>>> given_expected_;
  ProgressMeter progress_;
  QElapsedTimer clock_;
  std::uint64_t dealt_ = 0;
  bool stopping_ = false;
  bool interrupted_ = false;
  bool abandoned_ = false;  // a second signal: the answers in flight are not awaited
  std::string cut_short_;   // why the run ended early; empty when it ran to its end
  bool lost_ = false;
  bool report_failed_ = false;
};

}  // namespace fpw
