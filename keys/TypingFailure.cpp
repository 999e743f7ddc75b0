/*
 * Maps a failure to one line of English for the user, whose opening words tell how far the command
 * got. "nothing typed" belongs to failures found before the first key is sent, while "typing
 * stopped" can also appear when that very first key is refused.
 */
#include "keys/TypingFailure.h"

#include "keys/KeystrokeDriver.h"

namespace fpw {

std::string DescribeTypingFailure(TypingFailure failure) {
  switch (failure) {
    case TypingFailure::kNoTerminalWindow:
      return std::string("nothing typed: no window is titled \"") + kTerminalWindowTitle + "\"";
    case TypingFailure::kTerminalOnOtherDesktop:
      return "nothing typed: the terminal window is on another desktop";
    case TypingFailure::kTerminalBehindModalDialog:
      return "nothing typed: the terminal window is behind a modal dialog of its own";
    case TypingFailure::kTerminalRefusesFocus:
      return "nothing typed: the terminal window does not take the keyboard focus";
    case TypingFailure::kBadCycleCount:
      return "nothing typed: the cycle count is not a whole number from -32768 to 32767";
    case TypingFailure::kNoOperator:
      return "nothing typed: no operator is chosen in the list";
    case TypingFailure::kFocusElsewhere:
      return "typing stopped: another program took the keyboard focus";
    case TypingFailure::kKeyboardGrabbed:
      return "typing stopped: another program holds the keyboard (an open menu?)";
    // Covers a failed second activation other than a closed or renamed window, and also focus
    // still in this program when the keys are sent again after it.
    case TypingFailure::kReactivationFailed:
      return "typing stopped: the terminal window could not be activated again";
    case TypingFailure::kKeysNotDelivered:
      return "typing stopped: the X server did not take the synthesized keys";
    case TypingFailure::kTitleChanged:
      return "typing stopped: the terminal window was renamed";
    case TypingFailure::kTerminalClosed:
      return "typing stopped: the terminal window has gone";
    case TypingFailure::kModifiersHeld:
      return "typing stopped: a modifier key (Shift, Ctrl, Alt) stayed held down";
    case TypingFailure::kAlreadyTyping:
      return "click ignored: a typing command is already running";
    case TypingFailure::kWorkbenchClosed:
      return "typing stopped: the window was closed";
  }
  // The switch has no default label, so a compiler can warn about an enumerator without a case; a
  // value that matches none gets this general text.
  return "typing stopped";
}

}  // namespace fpw
