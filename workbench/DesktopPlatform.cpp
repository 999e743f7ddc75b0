#include "workbench/DesktopPlatform.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <utility>
#include <vector>

namespace fpw {

Activation DesktopPlatform::ActivateWindow(std::string_view title) {
  UpdateOwnWindows();
  return desktop_.ActivateWindow(title);
}

Activation DesktopPlatform::ActivateAgain() {
  UpdateOwnWindows();
  return desktop_.ActivateAgain();
}

KeyDelivery DesktopPlatform::SendKeys(std::u16string_view sequence) {
  UpdateOwnWindows();
  return desktop_.SendKeys(sequence);
}

bool DesktopPlatform::LineLeftOpen() {
  const std::string terminal = desktop_.TerminalIdentity();
  return !terminal.empty() && open_line_.Read() == terminal;
}

void DesktopPlatform::NoteLineOpen(bool open) {
  if (open) {
    open_line_.Write(desktop_.TerminalIdentity());
  } else {
    open_line_.Clear();
  }
}

void DesktopPlatform::KeepFocusAway(bool hold) {
  // The flag keeps the window from asking for activation when clicked, and tells the
  // window manager not to give it the focus. A tooltip (the reason of a failure, say)
  // never takes the focus and is left as it is.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->windowType() == Qt::ToolTip) continue;
    if (QWindow* window = widget->windowHandle()) {
      window->setFlag(Qt::WindowDoesNotAcceptFocus, hold);
    }
  }
  QGuiApplication::sync();
}

void DesktopPlatform::Sleep(int milliseconds) {
  QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void DesktopPlatform::PumpEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void DesktopPlatform::ClosePopups() {
  // Closing a popup may reveal the one under it; a popup that refuses to close ends
  // the loop rather than spinning.
  bool closed = false;
  while (QWidget* popup = QApplication::activePopupWidget()) {
    if (!popup->close()) break;
    closed = true;
  }
  // The popup's keyboard grab ends only once the window system has the request.
  if (closed) QGuiApplication::sync();
}

void DesktopPlatform::Beep() { QApplication::beep(); }

void DesktopPlatform::ReportFailure(TypingFailure failure) {
  qWarning("fpu-workbench: %s", DescribeTypingFailure(failure).c_str());
}

void DesktopPlatform::UpdateOwnWindows() {
  // Native window ids are X window ids only on the xcb platform; elsewhere the X11 side
  // still knows this program's windows by their _NET_WM_PID.
  std::vector<unsigned long> ids;
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->isVisible()) ids.push_back(static_cast<unsigned long>(widget->winId()));
    }
  }
  desktop_.SetOwnWindows(std::move(ids));
}

}  // namespace fpw
