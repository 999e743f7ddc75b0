#include "workbench/LogBox.h"

namespace fpw {

LogBox::LogBox(QWidget* parent) : QPlainTextEdit(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QString LogBox::CrLfText() const {
  // The document gives every line break as LF.
  return toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void LogBox::SetCrLfText(const QString& text) {
  setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

}  // namespace fpw
