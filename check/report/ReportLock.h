#pragma once

#include <string>

namespace fpw {

// The lock a run holds on its CSV report from before it reads or writes the report until
// it ends, so that no second run, and no --resume of a run still going, writes the same
// report (flock, held by the open file and released by the system when the process ends,
// however it ends). A report named "-" (standard output) is not locked.
class ReportLock {
 public:
  enum class Outcome { kTaken, kBusy, kFailed };

  ReportLock() = default;
  ReportLock(const ReportLock&) = delete;
  ReportLock& operator=(const ReportLock&) = delete;
  // Unlocks; removes the report when Take created it and nothing has been written to it,
  // as when the run stops at a port it cannot open.
  ~ReportLock();

  // Creates the report when it does not exist (empty; it is not cut), then locks it.
  // kBusy when another process holds the lock; kFailed with the system's reason in
  // `error` when the file cannot be opened.
  Outcome Take(const std::string& path, std::string& error);

 private:
  int fd_ = -1;
  std::string created_;  // the path, when Take created the file
};

// Why the report at `report` cannot be written, naming the run that holds it from its
// manifest:
//   "run.csv is being written by another run (process 4711 on bench-3, started
//    2027-01-03T09:12:00Z); wait for it to end, or stop it and --resume run.csv"
std::string BusyReportMessage(const std::string& report);

}  // namespace fpw
