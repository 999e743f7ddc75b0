#pragma once

#include <QPlainTextEdit>
#include <string>

namespace fpw {

// A multi-line box with a vertical scroll bar whose text crosses its boundary with CR
// LF line breaks: reading yields CR LF for each line break, and writing shows each CR
// LF as one line break. A lone LF or CR written or pasted in is a line break as well,
// so it reads back as CR LF. Lines never wrap: a line wider than the box gets a
// horizontal scroll bar, so that the box shows line for line what it holds.
class LogBox final : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit LogBox(QWidget* parent);

  QString CrLfText() const;
  void SetCrLfText(const QString& text);
  // The same for ASCII text, as the state routines write it, without a QString copy of it;
  // the text is let go before the box takes in its own.
  void SetCrLfText(std::string ascii);
  // Adds `text` at the end and scrolls there, so that the newest line is in view.
  void AppendCrLfText(const QString& text);

  // Whether a line of this text fits the box's width in its font, with no scrolling.
  bool Fits(const QString& line) const;
};

}  // namespace fpw
