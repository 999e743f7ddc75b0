/*
 * Turns each reason for a typing command's failure into one line of English for a person to read.
 * The opening words tell how far the command got: "nothing typed" before any key went out, "typing
 * stopped" once it was under way, "click ignored" or "warning" where typing carries on.
 */
#include "keys/TypingFailure.h"

#include "keys/KeystrokeDriver.h"
#include "keys/KeystrokePlatform.h"

namespace fpw {

std::string DescribeTypingFailure(TypingFailure failure, std::string_view key) {
  // There is no default label, so a compiler that checks switches over enums can point out an
  // enumerator added without a text.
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
    case TypingFailure::kMarkedByOtherWorkbench:
      return "nothing typed: another workbench is typing into the terminal window";
    // The key is copied into a std::string because + does not join a string to a string_view. With
    // the default empty key the sentence would break off after "on ", so callers pass one:
    // "Shift+=" gives "... has a hotkey on Shift+=".
    case TypingFailure::kHotkeyTaken:
      return "nothing typed: another program has a hotkey on " + std::string(key);
    // Also the reason when a later Rolling Send cycle is refused before its first character, since
    // earlier cycles were typed by then.
    case TypingFailure::kHotkeyTakenMidLine:
      return "typing stopped: another program has a hotkey on " + std::string(key);
    case TypingFailure::kTerminalLeftDesktop:
      return "typing stopped: the terminal window is no longer on the desktop shown";
    case TypingFailure::kTerminalMinimised:
      return "typing stopped: the terminal window was minimised";
    case TypingFailure::kModalDialogTookFocus:
      return "typing stopped: a modal dialog of the terminal window took the keyboard focus";
    case TypingFailure::kTerminalLostFocus:
      return "typing stopped: the terminal window lost the keyboard focus";
    // The driver drops the old note as it reports this, and the next command sends no Enter first,
    // so the text leaves that Enter to the user.
    case TypingFailure::kOpenLineTooOld:
      return "nothing typed: a line was left open in the terminal window over " +
             std::to_string(kOpenLineNoteMaxAgeHours) +
             " hours ago; press Enter there if it still holds it, then send again";
    // The run continues after this one, hence neither "nothing typed" nor "typing stopped".
    case TypingFailure::kNoteNotWritten:
      return "warning: the note of the open line could not be written, so a line cut short "
             "by a crash will not get its Enter";
  }
  // Reached only by a value that is no enumerator, such as a cast integer; without it the function
  // would end with no return value, which is undefined behaviour.
  return "typing stopped";
}

}  // namespace fpw
