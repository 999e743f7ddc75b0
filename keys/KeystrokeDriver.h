#pragma once

#include "keys/KeystrokePlatform.h"
#include "keys/WorkbenchView.h"

namespace fpw {

// The title of the terminal program's window that the typing commands activate.
inline constexpr char kTerminalWindowTitle[] = "fpu - HyperTerminal";

// The four typing commands behind Send Keys (twice), Rolling Send and Stop.
class KeystrokeDriver {
 public:
  KeystrokeDriver(WorkbenchView& view, KeystrokePlatform& platform);

  void ClickSendKeysGenerate();
  void ClickSendKeysCalculate();
  void ClickSendKeysRolling();
  void ClickStop();

 private:
  WorkbenchView& view_;
  KeystrokePlatform& platform_;
};

}  // namespace fpw
