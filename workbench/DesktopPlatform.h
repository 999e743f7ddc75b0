#pragma once

#include "keys/KeystrokePlatform.h"
#include "keys/x11/X11Desktop.h"
#include "workbench/OpenLineNote.h"

namespace fpw {

// The real desktop under the keystroke driver: X11 for windows, focus and keystrokes
// (typing needs an X11 session, or a terminal running under XWayland), and the Qt
// application for the event pump, popups, the focus policy of its windows, the beep and
// the warnings on stderr, and a file that notes a line left open in the terminal: the note
// counts only while the terminal window bears the mark it names, and only for
// kOpenLineNoteMaxAgeHours.
class DesktopPlatform final : public KeystrokePlatform {
 public:
  Activation ActivateWindow(std::string_view title) override;
  Activation ActivateAgain() override;
  KeyDelivery SendKeys(std::u16string_view sequence) override;
  OpenLine LineLeftOpen() override;
  bool NoteLineOpen(bool open) override;
  std::string FindHotkey(std::u16string_view keys) override;
  void EndTyping(bool line_open) override;
  void KeepFocusAway(bool hold) override;
  void Sleep(int milliseconds) override;
  void PumpEvents() override;
  void ClosePopups() override;
  void Beep() override;
  void ReportFailure(TypingFailure failure, std::string_view key) override;

 private:
  // Tells the X11 side which windows are this program's top-levels, as they are now.
  void UpdateOwnWindows();

  X11Desktop desktop_;
  OpenLineNote open_line_;
  std::string note_problem_;  // why the note could not be written last
};

}  // namespace fpw
