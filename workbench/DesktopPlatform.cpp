#include "workbench/DesktopPlatform.h"

#include <QApplication>
#include <QDateTime>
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

OpenLine DesktopPlatform::LineLeftOpen() {
  const std::string terminal = desktop_.TerminalName();
  if (terminal.empty()) return OpenLine::kNone;
  const std::optional<OpenLineRecord> note = open_line_.Read(terminal);
  if (!note) return OpenLine::kNone;
  if (desktop_.FoundMarkToken().empty() || note->token != desktop_.FoundMarkToken()) {
    // The window the note was written for has gone; another one has its id now.
    open_line_.Clear(terminal);
    return OpenLine::kNone;
  }
  const qint64 age_s = QDateTime::currentSecsSinceEpoch() - note->written_s;
  return age_s > qint64{kOpenLineNoteMaxAgeHours} * 3600 ? OpenLine::kTooOld : OpenLine::kOpen;
}

bool DesktopPlatform::NoteLineOpen(bool open) {
  const std::string terminal = desktop_.TerminalName();
  if (terminal.empty()) return !open;
  if (!open) {
    open_line_.Clear(terminal);
    return true;
  }
  note_problem_ =
      open_line_.Write(terminal, {desktop_.MarkToken(), QDateTime::currentSecsSinceEpoch()});
  return note_problem_.empty();
}

std::string DesktopPlatform::FindHotkey(std::u16string_view keys) {
  return desktop_.FindHotkey(keys);
}

void DesktopPlatform::EndTyping(bool line_open) {
  if (!line_open) desktop_.Unmark();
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

void DesktopPlatform::ReportFailure(TypingFailure failure, std::string_view key) {
  std::string line = DescribeTypingFailure(failure, key);
  if (failure == TypingFailure::kNoteNotWritten) line += " (" + note_problem_ + ")";
  qWarning("fpu-workbench: %s", line.c_str());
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
