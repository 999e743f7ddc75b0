#pragma once

#include <QComboBox>

namespace fpw {

// The editable operator list: "+", "-", "*" and "/" in this order, never sorted. Typing
// into its field never adds an item, completes nothing, and leaves no item selected
// (currentIndex() -1) with the typed text in view until an item is picked again.
class OperatorList final : public QComboBox {
  Q_OBJECT

 public:
  explicit OperatorList(QWidget* parent);

 private:
  void KeepTypedText(const QString& text);
};

}  // namespace fpw
