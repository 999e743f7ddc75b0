#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>
#include <QString>
#include <optional>

#include "workbench/EditedText.h"

class QMimeData;

namespace fpw {

// A multi-line plain-text box that stays quick with a line of megabytes: it lays out and
// draws only the columns in view, each character in its cells of the font's fixed pitch
// (EditedText), where a text edit of the toolkit lays out a changed line whole. Lines never
// wrap: a line wider than the box gets a horizontal scroll bar, beside a vertical one that
// is always shown. It edits like the toolkit's plain-text box: its cursor keys, selection
// by keys and mouse, the clipboard and the mouse selection, undo, input methods, dropped
// text and the edit menu.
class LongLineEdit final : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit LongLineEdit(QWidget* parent);

  // The text with LF line breaks.
  QString PlainText() const;
  // Replaces the text, with the cursor at its start and no undo history.
  void SetPlainText(const QString& text);
  void Clear() { SetPlainText({}); }
  // Types `text` over the selection or in at the cursor, as one edit to undo.
  void InsertPlainText(const QString& text);
  int LineCount() const { return lines_.LineCount(); }

  TextPosition Cursor() const { return cursor_; }
  TextPosition Anchor() const { return anchor_; }
  QString SelectedText() const;
  // Moves the cursor, keeping the anchor or bringing it along, and scrolls it into view.
  void SetCursor(TextPosition cursor, bool keep_anchor = false);

  // Moves the selected text to `at`, as a drag of it within the box does, and leaves the
  // cursor after it; onto the selection itself, only the cursor moves.
  void MoveSelectionTo(TextPosition at);
  void SelectAll();
  void Copy() const;
  void Cut();
  void Paste();
  void Undo();
  void Redo();

  QSize sizeHint() const override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  // Moves or edits as a standard key sequence says; false when `event` is none of them.
  bool RunStandardKey(QKeyEvent* event);
  // The selection, or the cursor as an empty one, first place first.
  std::pair<TextPosition, TextPosition> Selection() const;
  bool HasSelection() const { return cursor_ != anchor_; }
  // Replaces the selection by `text` and leaves the cursor after it.
  void ReplaceSelection(const QString& text, bool typed = false);
  void DeleteSelectionOr(TextPosition other_end);
  void InsertFromMime(const QMimeData* data);
  // Gives the mouse selection of the desktop what is selected here.
  void OfferSelection() const;

  // The geometry of the grid: where a place is in the viewport, and the place at a point.
  double CellWidth() const;
  int LineHeight() const;
  int Top() const;
  int RowsInView() const;
  QRect CursorRect() const;
  TextPosition PositionAt(QPoint point) const;
  void UpdateScrollBars();
  void EnsureCursorVisible();
  void RestartBlink();

  EditedText lines_;
  TextPosition cursor_;
  TextPosition anchor_;
  // The column Up and Down keep to across shorter lines, or -1.
  qsizetype wanted_column_ = -1;
  QString preedit_;  // what an input method is composing, not yet in the text
  bool cursor_shown_ = true;
  bool selecting_by_mouse_ = false;
  // Where a press on the selection was, until the mouse moves far enough to drag it.
  std::optional<QPoint> drag_from_;
  QBasicTimer blink_;
};

}  // namespace fpw
