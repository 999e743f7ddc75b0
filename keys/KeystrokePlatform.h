#pragma once

#include <string>
#include <string_view>

namespace fpw {

// Where the keyboard focus is, as seen just before a keystroke.
enum class FocusHolder {
  kTerminal,     // the window that was activated for typing
  kThisProgram,  // one of this program's own windows
  kOtherWindow,  // anything else, or nothing
};

// What the keystroke driver needs of the desktop. The real back end types into an
// X11 window; the tests use a fake on a virtual clock.
class KeystrokePlatform {
 public:
  virtual ~KeystrokePlatform() = default;

  // Waits until this program holds the input focus, then makes the top-level window
  // whose title is exactly `title` the active one and waits until it holds the focus.
  // False, with nothing activated, when no such window exists or it cannot be activated.
  virtual bool ActivateWindow(std::string_view title) = 0;

  // Sends one key sequence to the active window and returns once it has been
  // processed: a single character types itself, "{+}" a plus sign, "{ENTER}" Enter,
  // the empty sequence nothing. False when the keys could not be delivered.
  virtual bool SendKeys(std::u16string_view sequence) = 0;

  // Pauses the calling thread; no window event is handled meanwhile.
  virtual void Sleep(int milliseconds) = 0;

  // Handles every window event queued so far, then returns.
  virtual void PumpEvents() = 0;

  // Closes any popup of this program (such as an open drop-down list), which would
  // otherwise take the keyboard.
  virtual void ClosePopups() = 0;

  // Who holds the keyboard focus now, relative to the window last activated.
  virtual FocusHolder Focus() = 0;

  // Makes the warning sound that tells the user a command could not do its work.
  virtual void Beep() = 0;
};

}  // namespace fpw
