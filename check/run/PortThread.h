#pragma once

#include <QThread>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "check/link/CaseJudge.h"
#include "check/link/LinkSession.h"
#include "check/link/OpenLink.h"
#include "check/link/PortDriver.h"
#include "check/link/Transport.h"
#include "check/run/RunOptions.h"

namespace fpw {

// One port of a run on a thread of its own: the thread opens the port and runs its
// session in an event loop of its own, so that the ports of a run spread over the
// machine's cores. The feed is called from that thread and must be safe for it. Every
// call below but Open and Finish only asks the thread, and returns at once.
class PortThread : public QThread {
  Q_OBJECT

 public:
  // What the sessions of the port sent, received and counted, for the summary.
  struct Totals {
    PortDriver::Traffic traffic;
    LinkSession::Counts counts;
  };

  // `on_idle` is called from the thread whenever its loop is about to wait, and once
  // more as the thread ends.
  PortThread(const RunOptions& options, std::size_t port, CaseFeed& feed, const CaseJudge& judge,
             LinkSettings link, std::function<void()> on_idle);
  ~PortThread() override;

  // Starts the thread and waits until it has opened the port; false with the reason in
  // `error` when it could not, and the thread has ended.
  bool Open(std::string& error);
  // Starts a session; once more after Finished without a lost link, a fresh one, which
  // asks the feed for cases again.
  void StartSession();
  // Asks the session to send nothing more.
  void StopSession();
  // Runs `work` with the port's link on the thread and waits for it, before Finish; the
  // session must be done.
  void Use(const std::function<void(Transport&)>& work);
  // Ends the thread's event loop and waits for the thread; totals() is then complete.
  void Finish();

  bool paced() const { return paced_; }
  const Totals& totals() const { return totals_; }

 signals:
  // The session is done (`lost` false), or the link is lost or the session gave up on
  // the unit (`gave_up`), with the reason.
  void Finished(bool lost, bool gave_up, QString reason);

 protected:
  void run() override;

 private:
  void Serve();

  const RunOptions& options_;
  std::size_t port_;
  CaseFeed& feed_;
  const CaseJudge& judge_;
  LinkSettings link_;
  std::function<void()> on_idle_;
  std::promise<void> opened_;  // set once the thread has tried the port
  std::string open_error_;
  bool paced_ = false;
  Totals totals_;
  // Set before `opened_` and kept until the thread ends. Calls to the thread go through
  // `context_`, which lives in it; only the thread touches the drivers.
  QObject* context_ = nullptr;
  Transport* transport_ = nullptr;
  std::vector<std::unique_ptr<PortDriver>> drivers_;
};

}  // namespace fpw
