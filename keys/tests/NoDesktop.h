#pragma once

#include "keys/KeystrokePlatform.h"

namespace fpw {

// A desktop with no terminal window, for code that builds the window but never types:
// every activation fails, so the typing commands only beep, and the beep is silent.
class NoDesktop final : public KeystrokePlatform {
 public:
  bool ActivateWindow(std::string_view) override { return false; }
  bool SendKeys(std::u16string_view) override { return false; }
  void Sleep(int) override {}
  void PumpEvents() override {}
  void ClosePopups() override {}
  FocusHolder Focus() override { return FocusHolder::kOtherWindow; }
  void Beep() override {}
};

}  // namespace fpw
