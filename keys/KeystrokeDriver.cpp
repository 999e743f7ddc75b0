#include "keys/KeystrokeDriver.h"

namespace fpw {

KeystrokeDriver::KeystrokeDriver(WorkbenchView& view, KeystrokePlatform& platform)
    : view_(view), platform_(platform) {}

void KeystrokeDriver::ClickSendKeysGenerate() {}
void KeystrokeDriver::ClickSendKeysCalculate() {}
void KeystrokeDriver::ClickSendKeysRolling() {}
void KeystrokeDriver::ClickStop() { view_.SetStopRequested(true); }

}  // namespace fpw
