/*
 * Filters the application's native events for an X11 destroy notice of one widget's window and
 * then runs the callback.
 */
#include "workbench/DestroyedWindowWatch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QWidget>
#include <utility>

namespace fpw {

DestroyedWindowWatch::DestroyedWindowWatch(const QWidget& window,
                                           std::function<void()> on_destroyed)
    : window_(window), on_destroyed_(std::move(on_destroyed)) {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

DestroyedWindowWatch::~DestroyedWindowWatch() {
  QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool DestroyedWindowWatch::nativeEventFilter(const QByteArray& event_type, void* message,
                                             qintptr* /*result*/) {
  if (event_type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit only marks an event sent by another client, so 0x91 and 0x11 both count.
  if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY) return false;
  const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
  // internalWinId() creates no native window, unlike winId(); 0 means there is none yet.
  if (window_.internalWinId() != 0 && destroyed->window == window_.internalWinId()) {
    on_destroyed_();
  }
  // Even a match is passed on to Qt.
  return false;
}

}  // namespace fpw
