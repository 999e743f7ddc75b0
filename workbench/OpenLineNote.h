#pragma once

#include <QString>
#include <string>

namespace fpw {

// A note, outside the program, of the terminal window that holds a line this program
// typed without its Enter: a file in the user's runtime directory ($XDG_RUNTIME_DIR),
// written where a line begins and removed at its Enter. A run killed mid-line leaves it
// behind for the next run to read.
class OpenLineNote {
 public:
  OpenLineNote();

  // What identifies the terminal window of the note; empty when there is no note.
  std::string Read() const;
  // Notes that `terminal` holds an open line; a note that cannot be written is left out.
  void Write(const std::string& terminal) const;
  void Clear() const;

 private:
  QString path_;
};

}  // namespace fpw
