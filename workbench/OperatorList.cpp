#include "workbench/OperatorList.h"

#include <QLineEdit>

namespace fpw {

OperatorList::OperatorList(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  addItems({QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/")});
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  // When editing finishes, the combo box would select the item equal to the typed text;
  // a typed operator must stay unselected.
  disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
  connect(lineEdit(), &QLineEdit::textEdited, this, &OperatorList::KeepTypedText);
}

void OperatorList::KeepTypedText(const QString& text) {
  // Selecting index -1 clears the field, so the typed text and cursor are put back.
  const int cursor = lineEdit()->cursorPosition();
  setCurrentIndex(-1);
  lineEdit()->setText(text);
  lineEdit()->setCursorPosition(cursor);
}

}  // namespace fpw
