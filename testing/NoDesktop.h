#pragma once

#include "keys/KeystrokePlatform.h"

namespace fpw {

// A desktop with no terminal window, for code that builds the window but never types:
// every activation fails, so the typing commands only beep, and the beep and the report
// are silent.
class NoDesktop final : public KeystrokePlatform {
 public:
  Activation ActivateWindow(std::string_view) override { return Activation::kNoWindow; }
  Activation ActivateAgain() override { return Activation::kClosed; }
  KeyDelivery SendKeys(std::u16string_view) override { return KeyDelivery::kFailed; }
  OpenLine LineLeftOpen() override { return OpenLine::kNone; }
  bool NoteLineOpen(bool) override { return true; }
  std::string FindHotkey(std::u16string_view) override { return {}; }
  void EndTyping(bool) override {}
  void KeepFocusAway(bool) override {}
  void Sleep(int) override {}
  void PumpEvents() override {}
  void ClosePopups() override {}
  void Beep() override {}
  void ReportFailure(TypingFailure, std::string_view) override {}
};

}  // namespace fpw
