#pragma once

#include "keys/KeystrokePlatform.h"
#include "keys/X11Desktop.h"

namespace fpw {

// The real desktop under the keystroke driver: X11 for windows, focus and keystrokes
// (typing needs an X11 session, or a terminal running under XWayland), and the Qt
// application for the event pump, popups and the beep.
class DesktopPlatform final : public KeystrokePlatform {
 public:
  bool ActivateWindow(std::string_view title) override;
  bool SendKeys(std::u16string_view sequence) override;
  void Sleep(int milliseconds) override;
  void PumpEvents() override;
  void ClosePopups() override;
  FocusHolder Focus() override;
  void Beep() override;

 private:
  // Tells the X11 side which windows are this program's top-levels, as they are now.
  void UpdateOwnWindows();

  X11Desktop desktop_;
};

}  // namespace fpw
