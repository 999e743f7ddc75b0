#pragma once

#include <string>
#include <string_view>

#include "keys/KeystrokePlatform.h"
#include "keys/TypingFailure.h"
#include "keys/WorkbenchView.h"

namespace fpw {

// The title of the terminal program's window that the typing commands activate.
inline constexpr char kTerminalWindowTitle[] = "fpu - HyperTerminal";

// The pacing of the typed lines, in milliseconds.
inline constexpr int kPauseAfterActivationMs = 500;  // once per command
inline constexpr int kPauseAfterKeystrokeMs = 100;   // every character, empty ones included
inline constexpr int kPauseAfterCycleMs = 1000;      // each Enter of Rolling Send
// The single-case commands end right after their Enter, with no pause.

// Key sequences that are not a character typing itself.
inline constexpr char16_t kPlusKeys[] = u"{+}";
inline constexpr char16_t kEnterKeys[] = u"{ENTER}";

// The four typing commands behind Send Keys (twice), Rolling Send and Stop.
//
// A command that cannot do its work beeps, reports why (a TypingFailure) to the desktop
// and to the window, and leaves the terminal alone from there on. Every key goes out only
// while the terminal holds the focus and bears its exact title; while a command types,
// this program's windows do not take the focus when clicked. A line cut short gets its
// Enter: at once when Stop or a close ends the run, else first thing in the next command,
// once the terminal has been activated again, also when that command is the first of a
// later run of the program and the terminal is still the same window. While one typing
// command runs, a click on another (or on the same) is ignored with a beep; Stop and
// every other button still work.
class KeystrokeDriver {
 public:
  KeystrokeDriver(WorkbenchView& view, KeystrokePlatform& platform);

  // Generates a case, then types the 17 characters of txtString and Enter.
  void ClickSendKeysGenerate();
  // Calculates the entered case, then types 8 characters of txtParam(0), the chosen
  // operator, 8 characters of txtParam(1) and Enter. Missing characters are typed as
  // empty sequences; user-typed characters go out as themselves, "+" included.
  void ClickSendKeysCalculate();
  // Types txtRollNum generated cases, logging each one's operator and expected result
  // in txtLog(0) as its first character goes out, until the count is reached or Stop is
  // clicked. Each cycle types the case it logged, whatever a Generate clicked meanwhile
  // shows; a cycle whose first character cannot be typed logs nothing.
  void ClickSendKeysRolling();
  void ClickStop();

  // Whether a typing command is under way (its event pump is where other clicks run).
  bool Typing() const { return typing_; }
  // The window is closing: a run under way ends as Stop ends it, then reports why.
  void EndForClose();

 private:
  class Session;

  // Beeps, then warns.
  void Fail(TypingFailure failure, std::string_view key = {});
  // Tells the desktop and the window.
  void Warn(TypingFailure failure, std::string_view key = {});
  // False (after `failure`, naming the key) when another program has a hotkey on one of
  // `keys`.
  bool NoHotkeyOn(std::u16string_view keys, TypingFailure failure);
  // Makes sure no other program has a hotkey on `keys` (the line the command types, with
  // its Enter), activates the terminal window, takes the start pause and ends a line that
  // an earlier command left without its Enter; false (after the failure, `hotkey_failure`
  // for a hotkey) when the command cannot type into the terminal.
  bool StartTyping(std::u16string_view keys, TypingFailure hotkey_failure);
  // Sends one key sequence once it is certain to reach the terminal; false (after the
  // failure) when the command has to end without it.
  bool Type(std::u16string_view sequence);
  // Types one character of a case, then pauses.
  bool TypeCharacter(std::u16string_view character, bool plus_rule);
  // The 17 characters of a generated line, then Enter.
  void TypeLine(const std::u16string& line);
  // The key sequences of those, as one.
  static std::u16string LineKeys(const std::u16string& line);

  WorkbenchView& view_;
  KeystrokePlatform& platform_;
  bool typing_ = false;
  bool focus_kept_away_ = false;
  bool closing_ = false;
  bool line_open_ = false;          // the terminal holds characters typed since the last Enter
  bool terminal_chosen_ = false;    // this command has asked for the terminal window
  bool note_failure_told_ = false;  // an unwritable note has been told of
};

}  // namespace fpw
