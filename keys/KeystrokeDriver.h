#pragma once

#include <string>
#include <string_view>

#include "keys/KeystrokePlatform.h"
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
// A command that cannot do its work beeps and leaves the terminal alone from there on:
// no terminal window to activate, a cycle count that is not a 16-bit whole number, no
// operator chosen for the entered case, the keyboard focus gone to another program, or
// keys that could not be delivered. The driver keeps no state between commands, so a
// command clicked while Rolling Send runs its event pump may run the driver again.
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
  // in txtLog(0) before typing it, until the count is reached or Stop is clicked.
  void ClickSendKeysRolling();
  void ClickStop();

 private:
  // Activates the terminal window and takes the start pause; false (after a beep) when
  // there is no terminal window to type into.
  bool StartTyping();
  // Sends one key sequence once the keyboard is known to reach the terminal; false
  // (after a beep) when the command has to end without it.
  bool Type(std::u16string_view sequence);
  // Types the character at `index` of a box's current text, then pauses.
  bool TypeCharacterOf(Box box, int index, bool plus_rule);

  WorkbenchView& view_;
  KeystrokePlatform& platform_;
};

}  // namespace fpw
