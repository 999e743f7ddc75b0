#pragma once

#include <string>
#include <string_view>

namespace fpw {

// Why a typing command ended before its work was done, or did not start.
enum class TypingFailure {
  kNoTerminalWindow,           // no window bears the terminal's title
  kTerminalOnOtherDesktop,     // the terminal window is on another desktop
  kTerminalBehindModalDialog,  // a modal dialog of the terminal would take the keys
  kTerminalRefusesFocus,       // the terminal window does not take the focus
  kBadCycleCount,              // txtRollNum holds no whole number from -32768 to 32767
  kNoOperator,                 // no entry of cboOp is chosen for the entered case
  kFocusElsewhere,             // another program took the keyboard focus
  kKeyboardGrabbed,            // another program (or an open menu) holds the keyboard
  kReactivationFailed,         // the focus came back here and the terminal could not be activated
  kKeysNotDelivered,           // the keys could not be synthesized at all
  kTitleChanged,               // the terminal window no longer bears the exact title
  kTerminalClosed,             // the terminal window has gone
  kModifiersHeld,              // Shift, Ctrl or another modifier stayed held down
  kAlreadyTyping,              // a typing command was clicked while another one runs
  kWorkbenchClosed,            // the workbench window was closed during the run
  kMarkedByOtherWorkbench,     // another workbench types into the terminal, or left a line open
  kHotkeyTaken,                // another program grabbed a key the line needs (the key named)
  kHotkeyTakenMidLine,         // the same, found as a key of the line was about to go out
  kTerminalLeftDesktop,        // (mid-line) the terminal is not on the desktop shown any more
  kTerminalMinimised,          // (mid-line) the terminal window was minimised
  kModalDialogTookFocus,       // (mid-line) a modal dialog of the terminal took the focus
  kTerminalLostFocus,          // (mid-line) the focus went to no other program's window
  kOpenLineTooOld,             // the note of a line left open is too old to act on
  kNoteNotWritten,             // (typing goes on) the note of an open line could not be written
};

// One line for a person reading the program's error output, without a trailing period:
//   kTitleChanged          -> "typing stopped: the terminal window was renamed"
//   kHotkeyTaken, "Shift+A" -> "nothing typed: another program has a hotkey on Shift+A"
// kHotkeyTaken and kHotkeyTakenMidLine name the key in `key`.
std::string DescribeTypingFailure(TypingFailure failure, std::string_view key = {});

}  // namespace fpw
