#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

#include "app/tests/X11TestDesktop.h"

namespace fpw::testing {

// An xterm titled `title` that records every byte typed into it (fpw_key_recorder in
// raw mode: Enter arrives as CR, Ctrl+C as byte 3, a line without Enter as far as it
// came). It sits in the top left corner of the screen, clear of the workbench window.
class RecordingTerminal {
 public:
  RecordingTerminal(const QString& title, const QString& record_path);
  ~RecordingTerminal();

  RecordingTerminal(const RecordingTerminal&) = delete;
  RecordingTerminal& operator=(const RecordingTerminal&) = delete;

  // The window is on the screen and the recorder inside it is reading.
  bool Ready(X11TestDesktop& desktop) const;

  // Every byte received so far.
  QByteArray Bytes() const;

 private:
  QString title_;
  QString record_;
  QProcess process_;
};

// The log line that the workbench shows for a typed case: its operator and the expected
// result, computed here from the case's text alone.
QString LogLineOf(const QString& line);

}  // namespace fpw::testing
