#pragma once

#include <string>
#include <string_view>

#include "keys/TypingFailure.h"

namespace fpw {

// What became of one key sequence handed to the desktop.
enum class KeyDelivery {
  kDelivered,           // typed into the activated window
  kFocusInThisProgram,  // not sent: one of this program's windows holds the focus
  kFocusElsewhere,      // not sent: another program's window holds the focus
  kKeyboardGrabbed,     // not sent: a client holds the keyboard (an open menu, say)
  kTitleChanged,        // not sent: the activated window bears another title now
  kTerminalClosed,      // not sent: the activated window has gone
  kModifiersHeld,       // not sent: a modifier key stayed held down past the wait
  kHotkeyTaken,         // not sent: another client has a passive grab on one of the keys
  kOnOtherDesktop,      // not sent: the activated window is not on the desktop shown now
  kMinimised,           // not sent: the activated window is minimised
  kModalDialogFocused,  // not sent: a modal dialog of the activated window holds the focus
  kFocusLost,           // not sent: no window of another client holds the focus
  kFailed,              // not sent: keys cannot be synthesized at all
};

// What became of a request to make the terminal window the active one.
enum class Activation {
  kActive,             // the window holds the focus
  kNoWindow,           // no window bears the title
  kOnOtherDesktop,     // the window is on a desktop other than the one shown
  kBehindModalDialog,  // a modal dialog of the window's own would take the focus instead
  kRefusesFocus,       // the window does not take the focus, or it did not arrive
  kClosed,             // (activated again) the window has gone, or another took its id
  kRenamed,            // (activated again) the window bears another title now
  kMarkedByOther,      // another workbench, still running, holds the window's mark
};

// What the note of a line left open says of the terminal window just activated.
enum class OpenLine {
  kNone,    // no line of this program is open there
  kOpen,    // a line typed there lacks its Enter
  kTooOld,  // a note says so, but it was written more than kOpenLineNoteMaxAgeHours ago
};

// A note older than this is not acted on: by then the user has most likely ended the line,
// or closed the unit's session, and an Enter would send the unit an empty line.
inline constexpr int kOpenLineNoteMaxAgeHours = 12;

// What the keystroke driver needs of the desktop. The real back end types into an
// X11 window; the tests use a fake on a virtual clock.
class KeystrokePlatform {
 public:
  virtual ~KeystrokePlatform() = default;

  // Waits until this program holds the input focus, then makes the top-level window
  // whose title is exactly `title` the active one and waits until it holds the focus.
  // That window is the terminal from here on: it carries this program's mark until
  // EndTyping, the keys go to it, and to no window that later takes its id or its title.
  // Otherwise nothing is activated and the answer says why; a window on another desktop
  // is left there, and a window that another running workbench has marked is left alone.
  virtual Activation ActivateWindow(std::string_view title) = 0;

  // Makes the window of the last ActivateWindow the active one again, as long as it is
  // still that window under that title; kClosed or kRenamed when it is not.
  virtual Activation ActivateAgain() = 0;

  // Sends one key sequence to the window last activated and returns once it has been
  // processed: a single character types itself, "{+}" a plus sign, "{ENTER}" Enter, the
  // empty sequence nothing. The keys go out only if, at the moment they are sent, that
  // window is still the one activated (not destroyed, not replaced under the same id),
  // holds the focus, still bears this program's mark and the title it was activated by, no
  // client holds the keyboard or a passive grab on the keys, and no modifier key is held
  // (a held one is waited for, within a bound);
  // the check and the keys cannot be split by anything the user or another program does.
  // Otherwise nothing is sent and the answer says why.
  virtual KeyDelivery SendKeys(std::u16string_view sequence) = 0;

  // Whether the terminal window activated last holds a line without its Enter, typed by
  // this program or by an earlier run of it that ended mid-line (killed, say): only when
  // the window still carries the mark that the note of the line names.
  virtual OpenLine LineLeftOpen() = 0;
  // Notes whether the terminal window activated last holds a line without its Enter; the
  // note outlives the program. False when the note could not be written.
  virtual bool NoteLineOpen(bool open) = 0;

  // The first key of `keys` (a key sequence, as SendKeys takes) that another client has
  // a hotkey on, in the keyboard state the key would be typed in, named for a person
  // ("Shift+A", "Enter"); empty when no other client has.
  virtual std::string FindHotkey(std::u16string_view keys) = 0;

  // The typing command ends: the terminal keeps this program's mark only while
  // `line_open` (a line typed there lacks its Enter).
  virtual void EndTyping(bool line_open) = 0;

  // While `hold` is true, a click into this program's windows still arrives as a click
  // but does not take the keyboard focus from the activated window.
  virtual void KeepFocusAway(bool hold) = 0;

  // Pauses the calling thread; no window event is handled meanwhile.
  virtual void Sleep(int milliseconds) = 0;

  // Handles every window event queued so far, then returns.
  virtual void PumpEvents() = 0;

  // Closes any popup of this program (such as an open drop-down list), which would
  // otherwise take the keyboard.
  virtual void ClosePopups() = 0;

  // Makes the warning sound that tells the user a command could not do its work.
  virtual void Beep() = 0;

  // Tells why a command could not do its work, where a person can read it; `key` as for
  // DescribeTypingFailure.
  virtual void ReportFailure(TypingFailure failure, std::string_view key) = 0;
};

}  // namespace fpw
