#pragma once

#include "keys/KeystrokePlatform.h"

namespace fpw {

// The real desktop under the keystroke driver: X11 for windows and keystrokes, the
// Qt application for the event pump, popups and the beep.
class DesktopPlatform final : public KeystrokePlatform {
 public:
  bool ActivateWindow(std::string_view title) override;
  bool SendKeys(std::u16string_view sequence) override;
  void Sleep(int milliseconds) override;
  void PumpEvents() override;
  void ClosePopups() override;
  FocusHolder Focus() override;
  void Beep() override;
};

}  // namespace fpw
