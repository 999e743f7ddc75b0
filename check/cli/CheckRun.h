#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "check/link/CaseJudge.h"
#include "check/cli/CaseNumberSet.h"
#include "check/report/CsvReport.h"
#include "check/report/JunitReport.h"
#include "check/report/MapTally.h"
#include "check/link/PortDriver.h"
#include "check/report/ProgressMeter.h"
#include "check/cli/RunCases.h"
#include "check/report/RunManifest.h"
#include "check/cli/RunOptions.h"
#include "check/report/RunTally.h"
#include "check/link/SerialTransport.h"

namespace fpw {

// Exit statuses of fpu-check.
inline constexpr int kExitPassed = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitTrouble = 2;
inline constexpr int kExitInterrupted = 130;

// One `fpu-check run`: opens the ports and the reports, deals the cases out among the
// units, writes a row per finished case, and at the end the summary on `err`. When a
// unit's link is lost while others live, the cases it held go to the others. With
// --resume the rows already in the report count as done and are not sent again.
class CheckRun : public QObject {
  Q_OBJECT

 public:
  CheckRun(RunOptions options, RunCases cases, std::FILE* err, bool err_is_terminal);
  ~CheckRun() override;

  // Runs to the end in a local event loop and gives the exit status.
  int Exec();
  // The orderly stop: nothing more is sent; answers in flight are still awaited.
  void Interrupt();

 private:
  // The feed of one port: it keeps the cases the port holds, so that they can go to
  // another port when this one's link is lost.
  class PortFeed : public CaseFeed {
   public:
    PortFeed(CheckRun& run, std::size_t port) : run_(run), port_(port) {}
    std::optional<NumberedCase> NextCase() override;
    void Finish(CaseResult result) override;

    std::map<std::uint64_t, NumberedCase> held;  // taken, without a row yet
    bool dead = false;

   private:
    CheckRun& run_;
    std::size_t port_;
  };

  bool OpenOutputs();
  bool Resume();
  std::optional<NumberedCase> NextCase();
  void WriteRows();
  void Record(const CaseResult& result);
  void Finish(CaseResult result);
  void OnDriverFinished();
  void MoveCasesOf(std::size_t port);
  void RestartIdleDrivers();
  std::unique_ptr<PortDriver> MakeDriver(std::size_t port);
  void StopAll();
  bool AllDone() const;
  bool AnyLive() const;
  void WriteManifest(const std::string& state);
  std::string ReplayText() const;
  std::string ReplayHint() const;
  std::string Summary(double seconds) const;
  void Say(const std::string& message);

  RunOptions options_;
  RunCases cases_;
  std::FILE* err_;
  CaseJudge judge_;
  std::vector<std::unique_ptr<SerialTransport>> transports_;
  std::vector<std::unique_ptr<PortFeed>> feeds_;
  std::vector<std::unique_ptr<PortDriver>> drivers_;
  // Drivers of live ports that had finished when cases came to them from a lost port;
  // kept for the summary's counts.
  std::vector<std::unique_ptr<PortDriver>> retired_drivers_;
  std::deque<NumberedCase> moved_;  // from lost ports, sent before any new case
  std::vector<std::string> moved_notes_;  // for the summary: which port, which cases
  CaseNumberSet done_;                    // with --resume, the cases the report has
  std::uint64_t resumed_rows_ = 0;
  CsvReport csv_;
  JunitReport junit_;
  RunTally tally_;
  MapTally map_;  // only with --html
  RunManifest manifest_;
  std::optional<ProgressMeter> progress_;  // from the first case on
  bool err_is_terminal_;
  QElapsedTimer clock_;
  bool stopping_ = false;
  bool interrupted_ = false;
  bool lost_ = false;
  bool report_failed_ = false;
};

}  // namespace fpw
