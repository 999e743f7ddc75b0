#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

class QWidget;

namespace fpw {

// Calls `on_destroyed` when another program destroys the native X11 window of `window`
// (a tool that kills windows, for instance), which the toolkit itself does not notice:
// the widget would stay "open" and the program would never end. Does nothing on other
// platforms. Watches from construction to destruction.
class DestroyedWindowWatch final : public QAbstractNativeEventFilter {
 public:
  DestroyedWindowWatch(const QWidget& window, std::function<void()> on_destroyed);
  ~DestroyedWindowWatch() override;

  DestroyedWindowWatch(const DestroyedWindowWatch&) = delete;
  DestroyedWindowWatch& operator=(const DestroyedWindowWatch&) = delete;

  bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

 private:
  const QWidget& window_;
  std::function<void()> on_destroyed_;
};

}  // namespace fpw
