#pragma once

#include <QString>
#include <optional>
#include <string>

namespace fpw {

// What a note of a line left open says: the token of the mark on the terminal window
// (see keys/x11/X11TerminalMark.h) and when it was written, in seconds since 1970.
struct OpenLineRecord {
  std::string token;
  qint64 written_s = 0;
};

// Notes, outside the program, of the terminal windows that hold a line this program typed
// without its Enter: one file per window in a folder ($XDG_RUNTIME_DIR by default), named
// after the window (its display and id, as X11Desktop::TerminalName gives them), written
// where a line begins and removed at its Enter. A run killed mid-line leaves it behind for
// the next run to read. Workbenches on several displays, or typing into several
// terminals, keep apart notes; each note is written whole, to a temporary file first.
class OpenLineNote {
 public:
  explicit OpenLineNote(QString folder = DefaultFolder());

  // $XDG_RUNTIME_DIR as the environment gives it (the toolkit's own choice replaces a
  // folder it finds unfit with another, where a later run with a fit one would not look).
  static QString DefaultFolder();

  // The note of `terminal`; nullopt when there is none, or it is not one of these notes.
  std::optional<OpenLineRecord> Read(const std::string& terminal) const;
  // Notes that `terminal` holds an open line; "" when done, else why not, for a person:
  // "cannot write /run/user/1000/fpu-workbench-open-line-...: Permission denied".
  std::string Write(const std::string& terminal, const OpenLineRecord& record) const;
  void Clear(const std::string& terminal) const;

 private:
  QString PathOf(const std::string& terminal) const;

  QString folder_;
};

}  // namespace fpw
