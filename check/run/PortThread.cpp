/*
 * Opens one port's link on a thread of its own, runs sessions on it there and adds up what they
 * did. Open starts the thread and blocks until Serve has tried the link. From then on sessions are
 * started, stopped and lent the link by calls posted to an object living in that thread, so they
 * need an Open that succeeded. Finish ends the event loop, and Serve then sums up the drivers and
 * lets them go.
 */
#include "check/run/PortThread.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "check/link/SerialTransport.h"
#include "check/run/CheckRun.h"
#include "check/run/SessionSettings.h"

namespace fpw {

PortThread::PortThread(const RunOptions& options, std::size_t port, CaseFeed& feed,
                       const CaseJudge& judge, LinkSettings link, std::function<void()> on_idle)
    : options_(options),
      port_(port),
      feed_(feed),
      judge_(judge),
      link_(std::move(link)),
      on_idle_(std::move(on_idle)) {}

PortThread::~PortThread() { Finish(); }

bool PortThread::Open(std::string& error) {
  opened_ = std::promise<void>();
  std::future<void> opened = opened_.get_future();
  start();
  opened.wait();
  // Safe to read without a lock: Serve writes it before it sets the promise waited for above.
  if (!open_error_.empty()) {
    wait();
    error = open_error_;
    return false;
  }
  return true;
}

void PortThread::run() {
  try {
    Serve();
  } catch (const std::bad_alloc&) {
    // As on the run's own thread: a message and status 2, never an abort.
    std::fputs("fpu-check: out of memory\n", stderr);
    std::_Exit(kExitTrouble);
  }
}

void PortThread::Serve() {
  const std::unique_ptr<Transport> transport = OpenLink(options_.ports[port_], link_, open_error_);
  QObject context;
  if (!transport) {
    opened_.set_value();
    return;
  }
  // Only a serial port at a real baud rate is paced by its line.
  if (const auto* serial = dynamic_cast<const SerialTransport*>(transport.get())) {
    paced_ = serial->paced();
  }
  transport_ = transport.get();
  context_ = &context;
  opened_.set_value();
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                   &context, [this] { on_idle_(); });
  // Sessions come and go on calls through `context`, until Finish ends the loop.
  exec();
  on_idle_();

  // A driver stays in the list after its session ends, so these totals cover each session of the
  // port, not just the last.
  for (const auto& driver : drivers_) {
    totals_.traffic.bytes_sent += driver->traffic().bytes_sent;
    totals_.traffic.bytes_received += driver->traffic().bytes_received;
    totals_.counts.Add(driver->session().counts());
  }
  // The drivers were built on the transport, a local of this function, so they go first.
  drivers_.clear();
}

void PortThread::StartSession() {
  QMetaObject::invokeMethod(context_, [this] {
    auto driver = std::make_unique<PortDriver>(*transport_, feed_, judge_, options_.ports[port_],
                                               SessionSettings(options_));
    PortDriver* started = driver.get();
    QObject::connect(started, &PortDriver::Finished, started, [this, started] {
      emit Finished(started->Lost(), !started->session().failure().empty(),
                    QString::fromStdString(started->LostReason()));
    });
    drivers_.push_back(std::move(driver));
    started->Start();
  });
}

void PortThread::StopSession() {
  QMetaObject::invokeMethod(context_, [this] {
    if (!drivers_.empty()) drivers_.back()->Stop();
  });
}

void PortThread::Use(const std::function<void(Transport&)>& work) {
  // `work` can be captured by reference because the call blocks until it has run; made from the
  // port's own thread it would deadlock.
  QMetaObject::invokeMethod(
      context_, [this, &work] { work(*transport_); }, Qt::BlockingQueuedConnection);
}

void PortThread::Finish() {
  if (!isRunning()) return;
  quit();
  wait();
}

}  // namespace fpw
