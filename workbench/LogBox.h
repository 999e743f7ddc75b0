#pragma once

#include <QPlainTextEdit>

namespace fpw {

// A multi-line box with a vertical scroll bar whose text crosses its boundary with CR
// LF line breaks: reading yields CR LF for each line break, and writing shows each CR
// LF as one line break. A lone LF or CR written or pasted in is a line break as well,
// so it reads back as CR LF.
class LogBox final : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit LogBox(QWidget* parent);

  QString CrLfText() const;
  void SetCrLfText(const QString& text);
};

}  // namespace fpw
