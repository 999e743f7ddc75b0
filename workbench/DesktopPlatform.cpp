#include "workbench/DesktopPlatform.h"

#include <QApplication>
#include <QThread>

namespace fpw {

bool DesktopPlatform::ActivateWindow(std::string_view) { return false; }
bool DesktopPlatform::SendKeys(std::u16string_view) { return false; }
void DesktopPlatform::Sleep(int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }
void DesktopPlatform::PumpEvents() { QApplication::processEvents(); }
void DesktopPlatform::ClosePopups() {}
FocusHolder DesktopPlatform::Focus() { return FocusHolder::kOtherWindow; }
void DesktopPlatform::Beep() { QApplication::beep(); }

}  // namespace fpw
