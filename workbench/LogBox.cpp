#include "workbench/LogBox.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace fpw {
namespace {

// The line breaks are converted in one pass each way: QString::replace walks a text of a
// million lines several times, which made the lower Calculate a quarter slower than
// showing its output.
char16_t CodeUnit(QChar c) { return c.unicode(); }
char16_t CodeUnit(char c) { return static_cast<unsigned char>(c); }

template <typename Text>
QString WithLfBreaks(const Text& text) {
  const auto size = static_cast<qsizetype>(text.size());
  QString lf(size, Qt::Uninitialized);
  QChar* out = lf.data();
  for (qsizetype i = 0; i < size; ++i) {
    if (text[i] == '\r' && i + 1 < size && text[i + 1] == '\n') continue;
    *out++ = QChar(CodeUnit(text[i]));
  }
  lf.truncate(out - lf.data());
  return lf;
}

}  // namespace

LogBox::LogBox(QWidget* parent) : QPlainTextEdit(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // Every line runs left to right. Left to find that out, the toolkit would scan the
  // line for its first strong letter at every layout: all of a pasted line of megabytes.
  QTextOption option = document()->defaultTextOption();
  option.setTextDirection(Qt::LeftToRight);
  document()->setDefaultTextOption(option);
}

QString LogBox::CrLfText() const {
  // The document gives every line break as LF.
  const QString text = toPlainText();
  QString crlf(text.size() + text.count(u'\n'), Qt::Uninitialized);
  QChar* out = crlf.data();
  for (const QChar c : text) {
    if (c == u'\n') *out++ = u'\r';
    *out++ = c;
  }
  return crlf;
}

void LogBox::SetCrLfText(const QString& text) { setPlainText(WithLfBreaks(text)); }

void LogBox::SetCrLfText(std::string ascii) {
  const QString lf = WithLfBreaks(ascii);
  // The ASCII text goes before the box lays out its own copy, which can then take its memory.
  std::string().swap(ascii);
  setPlainText(lf);
}

void LogBox::AppendCrLfText(const QString& text) {
  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  end.insertText(WithLfBreaks(text));
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

bool LogBox::Fits(const QString& line) const {
  const int margins = 2 * static_cast<int>(document()->documentMargin());
  const int room = width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width() - margins -
                   cursorWidth();
  return QFontMetrics(font()).horizontalAdvance(line) <= room;
}

}  // namespace fpw
