#include "workbench/LogBox.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace fpw {
namespace {

QString WithLfBreaks(const QString& text) {
  return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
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
  return toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void LogBox::SetCrLfText(const QString& text) { setPlainText(WithLfBreaks(text)); }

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
