/*
 * Shows and edits an EditedText on a fixed-pitch grid, painting only the rows and cells in view,
 * so a very long line costs no more to draw than what is seen of it. The shared state is the text,
 * cursor_ and anchor_ (the selection runs between the two), the column wanted by vertical moves,
 * and the scroll bars, which count lines vertically and pixels horizontally. Keys, input methods,
 * paste and drops end in ReplaceSelection, while undo, redo and setting the text change lines_
 * directly. After a change of the text, cursor_ and anchor_ are set first, then the scroll ranges,
 * and only then may SetCursor run, since it measures the cursor in the text and scrolls within
 * those ranges.
 */
#include "workbench/LongLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

namespace fpw {

using namespace Qt::StringLiterals;

namespace {

// The layout of a plain-text box of the toolkit: the text stands this far in from every
// edge, the cursor is a bar this wide, a step of the horizontal scroll bar moves this far.
constexpr int kMargin = 4;
constexpr int kCursorWidth = 1;
constexpr int kHorizontalStep = 20;
// How much text around the cursor an input method is given, each way.
constexpr qsizetype kSurroundingText = 256;

// A key that moves the cursor: `to` works out the new place from the old one, and keep_anchor
// leaves the anchor standing, so that the move extends the selection instead of dropping it.
struct StandardMove {
  QKeySequence::StandardKey key;
  bool keep_anchor;
  TextPosition (*to)(const EditedText& lines, TextPosition from);
};

// Plain functions of one signature, so that a single table can hold the moves EditedText offers as
// methods beside those worked out here. Each takes the text even where it needs nothing from it.
TextPosition NextOf(const EditedText& lines, TextPosition from) { return lines.Next(from); }
TextPosition PreviousOf(const EditedText& lines, TextPosition from) { return lines.Previous(from); }
TextPosition NextWordOf(const EditedText& lines, TextPosition from) { return lines.NextWord(from); }
TextPosition PreviousWordOf(const EditedText& lines, TextPosition from) {
  return lines.PreviousWord(from);
}
TextPosition LineStartOf(const EditedText&, TextPosition from) { return {from.line, 0}; }
TextPosition LineEndOf(const EditedText& lines, TextPosition from) {
  return {from.line, lines.Line(from.line).size()};
}
TextPosition StartOf(const EditedText&, TextPosition) { return {}; }
TextPosition EndOf(const EditedText& lines, TextPosition) { return lines.End(); }

// The moves along a line or the text, with and without the selection.
// clang-format off
constexpr StandardMove kMoves[] = {
    {QKeySequence::MoveToNextChar,          false, NextOf},
    {QKeySequence::MoveToPreviousChar,      false, PreviousOf},
    {QKeySequence::SelectNextChar,          true,  NextOf},
    {QKeySequence::SelectPreviousChar,      true,  PreviousOf},
    {QKeySequence::MoveToNextWord,          false, NextWordOf},
    {QKeySequence::MoveToPreviousWord,      false, PreviousWordOf},
    {QKeySequence::SelectNextWord,          true,  NextWordOf},
    {QKeySequence::SelectPreviousWord,      true,  PreviousWordOf},
    {QKeySequence::MoveToStartOfLine,       false, LineStartOf},
    {QKeySequence::MoveToEndOfLine,         false, LineEndOf},
    {QKeySequence::SelectStartOfLine,       true,  LineStartOf},
    {QKeySequence::SelectEndOfLine,         true,  LineEndOf},
    {QKeySequence::MoveToStartOfDocument,   false, StartOf},
    {QKeySequence::MoveToEndOfDocument,     false, EndOf},
    {QKeySequence::SelectStartOfDocument,   true,  StartOf},
    {QKeySequence::SelectEndOfDocument,     true,  EndOf},
};
// clang-format on

// The vertical moves, by this many lines (a page is the rows in view).
struct StandardLineMove {
  QKeySequence::StandardKey key;
  bool keep_anchor;
  int lines;  // or a page of kPage, the rows in view
};
// A marker, not a distance: RunStandardKey puts RowsInView() in its place and takes only the
// direction from the sign. It must stay different from any real number of lines in kLineMoves.
constexpr int kPage = 1 << 20;
// clang-format off
constexpr StandardLineMove kLineMoves[] = {
    {QKeySequence::MoveToNextLine,      false,  1},
    {QKeySequence::MoveToPreviousLine,  false, -1},
    {QKeySequence::SelectNextLine,      true,   1},
    {QKeySequence::SelectPreviousLine,  true,  -1},
    {QKeySequence::MoveToNextPage,      false,  kPage},
    {QKeySequence::MoveToPreviousPage,  false, -kPage},
    {QKeySequence::SelectNextPage,      true,   kPage},
    {QKeySequence::SelectPreviousPage,  true,  -kPage},
};
// clang-format on

// Where column `column` starts, in pixels from the first.
double At(qsizetype column, double cell) { return static_cast<double>(column) * cell; }

// A menu shows what follows a tab in its own column, as the shortcut. A platform without a key for
// the action gets the bare text.
QString MenuText(const QString& text, QKeySequence::StandardKey key) {
  const QKeySequence sequence(key);
  if (sequence.isEmpty()) return text;
  return text + u'\t' + sequence.toString(QKeySequence::NativeText);
}

}  // namespace

LongLineEdit::LongLineEdit(QWidget* parent) : QAbstractScrollArea(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setInputMethodHints(Qt::ImhMultiLine);
  viewport()->setCursor(Qt::IBeamCursor);
  // The viewport fills itself with the base colour before each paint, so paintEvent draws only
  // selection, text and cursor and never clears anything.
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setAcceptDrops(true);
  horizontalScrollBar()->setSingleStep(kHorizontalStep);
  UpdateScrollBars();
}

QString LongLineEdit::PlainText() const { return lines_.Text(); }

// The cursor goes to the start directly, not through SetCursor, because the old place may not
// exist in the new text. The ranges are set before the scroll bars go back to 0.
void LongLineEdit::SetPlainText(const QString& text) {
  lines_.SetText(text);
  cursor_ = anchor_ = {};
  wanted_column_ = -1;
  UpdateScrollBars();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  viewport()->update();
}

// Inserted as an untyped edit, so it does not join the typing before it in the undo history.
void LongLineEdit::InsertPlainText(const QString& text) { ReplaceSelection(text); }

QString LongLineEdit::SelectedText() const {
  const auto [first, second] = Selection();
  return lines_.Text(first, second);
}

// Accepts any place and brings it into the text: the line is clamped first, as the index is then
// clamped to that line's length, and an index inside a character steps back to its start. The old
// cursor_ must still lie in the text, since its rectangle is measured for the repaint.
// wanted_column_ is left alone, so callers that move sideways reset it themselves.
void LongLineEdit::SetCursor(TextPosition cursor, bool keep_anchor) {
  cursor.line = std::clamp(cursor.line, 0, lines_.LineCount() - 1);
  cursor.index = std::clamp<qsizetype>(cursor.index, 0, lines_.Line(cursor.line).size());
  while (!lines_.IsBoundary(cursor)) --cursor.index;
  // Without a selection before or after, only two thin cursor rectangles are repainted: the old
  // one here, and the new one in RestartBlink. A selection that appears, changes or goes needs the
  // whole viewport.
  const bool had_selection = HasSelection();
  viewport()->update(CursorRect());
  cursor_ = cursor;
  if (!keep_anchor) anchor_ = cursor;
  EnsureCursorVisible();
  RestartBlink();
  if (had_selection || HasSelection()) viewport()->update();
}

// Moves the selected text to `at`, a place in the text as it is before the move. A place within
// the selection or at either end of it moves nothing and only sets the cursor there.
void LongLineEdit::MoveSelectionTo(TextPosition at) {
  const auto [first, second] = Selection();
  if (first <= at && at <= second) {
    SetCursor(at);
    return;
  }
  const QString text = SelectedText();
  // The later of the two edits goes first, so that the earlier one's place still holds.
  if (at > second) {
    // An empty selection at `at` makes ReplaceSelection a pure insertion. With "bc" selected in
    // "abcdef" and `at` 5, the text becomes "abcdebcf" with the end at 7; removing [1, 3) leaves
    // "adebcf", and the cursor goes to 1 + 7 - 3 = 5.
    anchor_ = cursor_ = at;
    ReplaceSelection(text);
    const TextPosition end = cursor_;
    anchor_ = first;
    cursor_ = second;
    ReplaceSelection({});
    // The end of the moved text, with the lines of the selection gone before it.
    SetCursor(end.line == second.line
                  ? TextPosition{first.line, first.index + end.index - second.index}
                  : TextPosition{end.line - (second.line - first.line), end.index});
  } else {
    // Here `at` lies before the selection, so removing the selection leaves it valid. SetCursor
    // then drops the anchor there too, and the text goes in without replacing anything.
    ReplaceSelection({});
    SetCursor(at);
    ReplaceSelection(text);
  }
}

// The cursor ends up at the end of the text, so the view scrolls there.
void LongLineEdit::SelectAll() {
  anchor_ = {};
  SetCursor(lines_.End(), true);
  OfferSelection();
}

// With nothing selected the clipboard keeps what it holds.
void LongLineEdit::Copy() const {
  if (HasSelection()) QGuiApplication::clipboard()->setText(SelectedText());
}

void LongLineEdit::Cut() {
  if (!HasSelection()) return;
  Copy();
  ReplaceSelection({});
}

void LongLineEdit::Paste() { InsertFromMime(QGuiApplication::clipboard()->mimeData()); }

// Both ends of the selection take the returned place before anything is measured, as the old ones
// may lie past the end of the text now. The ranges come before SetCursor, whose scrolling would
// otherwise be cut off at the old maximum.
void LongLineEdit::Undo() {
  if (!lines_.CanUndo()) return;
  cursor_ = anchor_ = lines_.Undo();
  UpdateScrollBars();
  SetCursor(cursor_);
  viewport()->update();
}

void LongLineEdit::Redo() {
  if (!lines_.CanRedo()) return;
  cursor_ = anchor_ = lines_.Redo();
  UpdateScrollBars();
  SetCursor(cursor_);
  viewport()->update();
}

QSize LongLineEdit::sizeHint() const { return {256, 192}; }

// Positions are counted from `from`, not from the line's start, so that a line of megabytes is
// never handed over whole. With the cursor at 1000, `from` is 744, the surrounding text is [744,
// 1256) and the cursor's position in it is 256; with the cursor at 100, `from` is 0 and the
// position 100.
QVariant LongLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  const QString& line = lines_.Line(cursor_.line);
  const qsizetype from = std::max<qsizetype>(0, cursor_.index - kSurroundingText);
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImCursorRectangle:
      // CursorRect counts from the viewport's corner, while the input method asks in the widget's
      // coordinates.
      return CursorRect().translated(viewport()->pos());
    case Qt::ImFont:
      return font();
    case Qt::ImCursorPosition:
      return static_cast<int>(cursor_.index - from);
    case Qt::ImAnchorPosition:
      // An anchor on another line has no place in the surrounding text, so the cursor's own stands
      // in for it; one on this line but outside the window is moved to the window's nearer edge.
      return static_cast<int>(
          std::clamp<qsizetype>(anchor_.line == cursor_.line ? anchor_.index : cursor_.index, from,
                                from + 2 * kSurroundingText) -
          from);
    case Qt::ImSurroundingText:
      return line.mid(from, 2 * kSurroundingText);
    case Qt::ImCurrentSelection:
      return SelectedText();
    case Qt::ImHints:
      return static_cast<int>(inputMethodHints());
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}

bool LongLineEdit::event(QEvent* event) {
  // Keys this box edits with are its own, before any shortcut of the window.
  if (event->type() == QEvent::ShortcutOverride) {
    // Accepting the override makes the toolkit deliver the key as an ordinary key press, which
    // keyPressEvent then handles, instead of setting off a shortcut. Printable keys count as typed
    // unless Ctrl is held.
    auto* key = static_cast<QKeyEvent*>(event);
    const bool typed = !key->text().isEmpty() && key->text()[0].isPrint() &&
                       !(key->modifiers() & Qt::ControlModifier);
    for (const auto standard :
         {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
          QKeySequence::Redo, QKeySequence::SelectAll, QKeySequence::Delete,
          QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument}) {
      if (key->matches(standard)) key->accept();
    }
    if (typed) key->accept();
    if (key->isAccepted()) return true;
  }
  return QAbstractScrollArea::event(event);
}

void LongLineEdit::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    // A new font changes the cell width and the line height, and with them how many rows fit and
    // how wide the text is in pixels.
    UpdateScrollBars();
    viewport()->update();
  } else if (event->type() == QEvent::ActivationChange || event->type() == QEvent::PaletteChange) {
    // paintEvent picks its colours by whether the window is active, so a change of activation
    // needs a repaint as much as a new palette does.
    viewport()->update();
  }
}

void LongLineEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  const auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled,
                       auto action) {
    menu.addAction(MenuText(text, key), this, action)->setEnabled(enabled);
  };
  // What can be done is settled once, before the menu opens; exec then blocks until the menu
  // closes, so the menu can live on the stack.
  const bool can_paste = QGuiApplication::clipboard()->mimeData() != nullptr &&
                         QGuiApplication::clipboard()->mimeData()->hasText();
  add(tr("&Undo"), QKeySequence::Undo, lines_.CanUndo(), [this] { Undo(); });
  add(tr("&Redo"), QKeySequence::Redo, lines_.CanRedo(), [this] { Redo(); });
  menu.addSeparator();
  add(tr("Cu&t"), QKeySequence::Cut, HasSelection(), [this] { Cut(); });
  add(tr("&Copy"), QKeySequence::Copy, HasSelection(), [this] { Copy(); });
  add(tr("&Paste"), QKeySequence::Paste, can_paste, [this] { Paste(); });
  menu.addAction(tr("Delete"), this, [this] { ReplaceSelection({}); })->setEnabled(HasSelection());
  menu.addSeparator();
  add(tr("Select All"), QKeySequence::SelectAll, lines_.End() != TextPosition{},
      [this] { SelectAll(); });
  menu.exec(event->globalPos());
}

void LongLineEdit::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void LongLineEdit::dragMoveEvent(QDragMoveEvent* event) {
  if (!event->mimeData()->hasText()) return;
  event->acceptProposedAction();
}

void LongLineEdit::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasText()) return;
  const TextPosition at = PositionAt(event->position().toPoint());
  event->acceptProposedAction();
  // A move within this box is done as a whole by MoveSelectionTo. mouseMoveEvent, which started
  // the drag, sees the viewport as its target and leaves the removal alone, so the text is not
  // removed twice.
  if (event->source() == this && event->dropAction() == Qt::MoveAction) {
    MoveSelectionTo(at);
    return;
  }
  SetCursor(at);
  InsertFromMime(event->mimeData());
}

void LongLineEdit::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartBlink();
}

void LongLineEdit::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blink_.stop();
  // paintEvent draws the cursor only in the focused box, so this repaint takes it away, whatever
  // phase the blinking was in.
  viewport()->update(CursorRect());
}

// Tab types a tab, as in the toolkit's text boxes.
bool LongLineEdit::focusNextPrevChild(bool) { return false; }

void LongLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
    // The input method may ask to replace text near the cursor, counted from the cursor and kept
    // within its line: at index 5, a start of -2 and a length of 2 select [3, 5), which the
    // committed text then replaces. An existing selection takes precedence and is replaced
    // instead.
    if (event->replacementLength() > 0 && !HasSelection()) {
      const qsizetype size = lines_.Line(cursor_.line).size();
      const qsizetype from =
          std::clamp<qsizetype>(cursor_.index + event->replacementStart(), 0, size);
      anchor_ = {cursor_.line, from};
      SetCursor({cursor_.line, std::min(size, from + event->replacementLength())}, true);
    }
    ReplaceSelection(event->commitString(), true);
  }
  // Text still being composed stays out of lines_ and the undo history; paintEvent draws it over
  // the line until a later event commits or clears it.
  preedit_ = event->preeditString();
  viewport()->update();
  event->accept();
}

// Standard keys come first, so a platform's own binding wins over the plain handling below. A key
// that nothing here uses is ignored, which lets it go on to the parent widget.
void LongLineEdit::keyPressEvent(QKeyEvent* event) {
  if (RunStandardKey(event)) {
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
    DeleteSelectionOr(lines_.Previous(cursor_));
  } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    ReplaceSelection(u"\n"_s, true);
  } else if (event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ControlModifier)) {
    ReplaceSelection(u"\t"_s, true);
  } else if (const QString text = event->text();
             !text.isEmpty() && text[0].isPrint() &&
             !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
    ReplaceSelection(text, true);
  } else {
    event->ignore();
    return;
  }
  event->accept();
}

bool LongLineEdit::RunStandardKey(QKeyEvent* event) {
  for (const StandardMove& move : kMoves) {
    if (!event->matches(move.key)) continue;
    // A sideways move forgets the wanted column, so the next vertical move starts from where the
    // cursor then stands.
    wanted_column_ = -1;
    SetCursor(move.to(lines_, cursor_), move.keep_anchor);
    if (move.keep_anchor) OfferSelection();
    return true;
  }
  for (const StandardLineMove& move : kLineMoves) {
    if (!event->matches(move.key)) continue;
    const int step =
        std::abs(move.lines) == kPage ? (move.lines > 0 ? 1 : -1) * RowsInView() : move.lines;
    // The first vertical move notes the column and the following ones keep aiming for it: from
    // column 40 down to a line of 10 cells the cursor stands at 10, and one more step down to a
    // long line brings it back to 40.
    if (wanted_column_ < 0) wanted_column_ = lines_.ColumnOf(cursor_);
    const qsizetype wanted = wanted_column_;
    const int line = std::clamp(cursor_.line + step, 0, lines_.LineCount() - 1);
    if (std::abs(move.lines) == kPage) {
      // The view scrolls by as many lines as the cursor moves, so that away from the text's ends
      // the cursor keeps its row on the screen.
      verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
    }
    if (line == cursor_.line) {
      // The clamp left no line to go to, so the cursor runs to the end of the last line or the
      // start of the first.
      SetCursor(step > 0 ? LineEndOf(lines_, cursor_) : LineStartOf(lines_, cursor_),
                move.keep_anchor);
    } else {
      SetCursor({line, lines_.IndexAt(line, static_cast<double>(wanted))}, move.keep_anchor);
    }
    wanted_column_ = wanted;
    if (move.keep_anchor) OfferSelection();
    return true;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    SelectAll();
  } else if (event->matches(QKeySequence::Copy)) {
    Copy();
  } else if (event->matches(QKeySequence::Cut)) {
    Cut();
  } else if (event->matches(QKeySequence::Paste)) {
    Paste();
  } else if (event->matches(QKeySequence::Undo)) {
    Undo();
  } else if (event->matches(QKeySequence::Redo)) {
    Redo();
  } else if (event->matches(QKeySequence::Delete)) {
    // For this and the two word deletions, the place passed on is used only when nothing is
    // selected.
    DeleteSelectionOr(lines_.Next(cursor_));
  } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
    DeleteSelectionOr(lines_.NextWord(cursor_));
  } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
    DeleteSelectionOr(lines_.PreviousWord(cursor_));
  } else if (event->matches(QKeySequence::InsertParagraphSeparator) ||
             event->matches(QKeySequence::InsertLineSeparator)) {
    ReplaceSelection(u"\n"_s, true);
  } else {
    return false;
  }
  return true;
}

void LongLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const auto [first, second] = lines_.WordAround(PositionAt(event->position().toPoint()));
  // The anchor takes the word's start and the cursor its end, so a later move with Shift extends
  // the selection from the word's end.
  anchor_ = first;
  SetCursor(second, true);
  OfferSelection();
}

void LongLineEdit::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  // A press on the selection is pending. Until the mouse has moved the toolkit's drag distance it
  // may still be a click, which mouseReleaseEvent settles.
  if (drag_from_) {
    const QPoint moved = event->position().toPoint() - *drag_from_;
    if (moved.manhattanLength() < QApplication::startDragDistance()) return;
    // Cleared before exec, which runs the whole drag before it returns, so that no later move or
    // release takes this press for one still pending.
    drag_from_.reset();
    // The selected text goes wherever it is dropped; moved out of this box, it leaves it.
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setText(SelectedText());
    drag->setMimeData(mime);
    // The text is removed here only after a move to somewhere else; a copy leaves it, and a move
    // within this box has already been done by dropEvent.
    if (drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction) == Qt::MoveAction &&
        drag->target() != viewport()) {
      ReplaceSelection({});
    }
    return;
  }
  if (selecting_by_mouse_) SetCursor(PositionAt(event->position().toPoint()), true);
}

void LongLineEdit::mousePressEvent(QMouseEvent* event) {
  const TextPosition at = PositionAt(event->position().toPoint());
  wanted_column_ = -1;
  if (event->button() == Qt::LeftButton) {
    const auto [first, second] = Selection();
    // The end of the selection is not part of it: a press exactly there starts a new selection.
    // With Shift held, a press anywhere extends the selection instead of preparing a drag.
    if (HasSelection() && !(event->modifiers() & Qt::ShiftModifier) && first <= at && at < second) {
      // A press on the selection may start a drag of it; a click without one drops it.
      drag_from_ = event->position().toPoint();
      return;
    }
    selecting_by_mouse_ = true;
    SetCursor(at, event->modifiers() & Qt::ShiftModifier);
  } else if (event->button() == Qt::MiddleButton &&
             QGuiApplication::clipboard()->supportsSelection()) {
    // The cursor goes to the pressed place first, which drops the selection, so the text is
    // inserted there and replaces nothing.
    SetCursor(at);
    InsertFromMime(QGuiApplication::clipboard()->mimeData(QClipboard::Selection));
  }
}

void LongLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && drag_from_) {
    // The press on the selection never became a drag, so it counts as a click: the cursor goes
    // where the button went down and the selection is dropped.
    SetCursor(PositionAt(*drag_from_));
    drag_from_.reset();
    return;
  }
  if (event->button() != Qt::LeftButton || !selecting_by_mouse_) return;
  selecting_by_mouse_ = false;
  // Offered once the button is up rather than at each mouse move, which would copy the selected
  // text again and again.
  OfferSelection();
}

void LongLineEdit::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const double cell = CellWidth();
  const int height = LineHeight();
  const int scroll_x = horizontalScrollBar()->value();
  // The columns in view, as [first, last). With cells of 8 pixels, a scroll of 100 and a viewport
  // 200 wide, they are 12 to 39: column 12 starts at pixel 0 and column 38 already at 208, beyond
  // the right edge. Unscrolled, the first is -1, within the margin.
  const auto first_column = static_cast<qsizetype>(std::floor((scroll_x - kMargin) / cell));
  const auto last_column =
      static_cast<qsizetype>(std::ceil((scroll_x + viewport()->width()) / cell)) + 1;
  const double left = kMargin - scroll_x;
  const auto ascent = QFontMetricsF(font()).ascent();
  const auto [selection_start, selection_end] = Selection();
  const QPalette::ColorGroup group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
  const QColor text_colour = palette().color(group, QPalette::Text);
  const QColor selected_text = palette().color(group, QPalette::HighlightedText);
  painter.setFont(font());

  int top = Top();
  // The vertical scroll bar's value is the first line in view. Rows above the exposed rectangle
  // are skipped and the loop ends below it, so a blink of the cursor repaints one row and not the
  // whole view.
  for (int line = verticalScrollBar()->value(); line < lines_.LineCount(); ++line, top += height) {
    if (top >= event->rect().bottom() + 1) break;
    if (top + height <= event->rect().top()) continue;
    // Step 1: the selected part of the line, with a cell more where it runs on past the
    // line's end.
    if (HasSelection() && selection_start.line <= line && line <= selection_end.line) {
      // On the first selected line the fill starts at the selection, on later ones at column 0.
      // The extra cell stands for the selected line break, so an empty line within the selection
      // shows up as well.
      const qsizetype from = line == selection_start.line ? lines_.ColumnOf(selection_start) : 0;
      const qsizetype to =
          line == selection_end.line ? lines_.ColumnOf(selection_end) : lines_.Columns(line) + 1;
      painter.fillRect(QRectF(left + At(from, cell), top, At(to - from, cell), height),
                       palette().brush(group, QPalette::Highlight));
    }
    // Step 2: the characters in view, each at its own cells.
    const QString& text = lines_.Line(line);
    for (const EditedText::Cluster& cluster : lines_.ClustersIn(line, first_column, last_column)) {
      // A tab has nothing to draw; a selected one already shows by the fill of step 1.
      if (text[cluster.index] == u'\t') continue;
      const bool selected = HasSelection() &&
                            TextPosition{line, cluster.index} >= selection_start &&
                            TextPosition{line, cluster.index} < selection_end;
      painter.setPen(selected ? selected_text : text_colour);
      painter.drawText(QPointF(left + At(cluster.column, cell), top + ascent),
                       text.mid(cluster.index, cluster.size));
    }
  }
  // Step 3: the text an input method is composing, underlined over the text at the
  // cursor until it is committed.
  if (!preedit_.isEmpty()) {
    // The base colour covers the line's own text beneath, at one cell for each UTF-16 unit being
    // composed.
    const QRect at = CursorRect();
    painter.fillRect(QRectF(at.x(), at.y(), At(preedit_.size(), cell), height),
                     palette().brush(group, QPalette::Base));
    QFont underlined = font();
    underlined.setUnderline(true);
    painter.setFont(underlined);
    painter.setPen(text_colour);
    painter.drawText(QPointF(at.x(), at.y() + ascent), preedit_);
  }
  // Step 4: the cursor, while it blinks on in the focused box.
  if (hasFocus() && cursor_shown_) painter.fillRect(CursorRect(), text_colour);
}

void LongLineEdit::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The size decides how many rows fit and how far the text reaches beyond the right edge, and so
  // both ranges.
  UpdateScrollBars();
}

// The distances are not used: the whole view is painted afresh from the scroll bars' values, and
// the top margin comes and goes with the first line.
void LongLineEdit::scrollContentsBy(int, int) { viewport()->update(); }

void LongLineEdit::timerEvent(QTimerEvent* event) {
  if (event->timerId() != blink_.timerId()) {
    QAbstractScrollArea::timerEvent(event);
    return;
  }
  cursor_shown_ = !cursor_shown_;
  viewport()->update(CursorRect());
}

// The two ends in text order, whichever way the selection was made; they are equal when nothing is
// selected. They are returned as copies, so callers can go on using them after cursor_ and anchor_
// have changed.
std::pair<TextPosition, TextPosition> LongLineEdit::Selection() const {
  return std::minmax(cursor_, anchor_);
}

// Replaces the selection, or inserts at the cursor when it is empty, and leaves the cursor after
// the new text. Only an edit that replaces no selection counts as typed, so typing over a
// selection starts a new step in the undo history.
void LongLineEdit::ReplaceSelection(const QString& text, bool typed) {
  const auto [first, second] = Selection();
  const TextPosition end = lines_.Replace(first, second, text, typed && first == second);
  // The old places may be past the text's end now.
  cursor_ = anchor_ = end;
  wanted_column_ = -1;
  UpdateScrollBars();
  SetCursor(end);
  viewport()->update();
}

// Without a selection, makes one from the cursor to `other_end`, which may lie on either side of
// it, since Selection puts the ends in order.
void LongLineEdit::DeleteSelectionOr(TextPosition other_end) {
  if (!HasSelection()) anchor_ = other_end;
  ReplaceSelection({});
}

void LongLineEdit::InsertFromMime(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasText()) return;
  ReplaceSelection(mime->text());
}

// For platforms where selected text can be pasted with the middle button. An empty selection
// leaves the earlier offer in place.
void LongLineEdit::OfferSelection() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (HasSelection() && clipboard->supportsSelection()) {
    clipboard->setText(SelectedText(), QClipboard::Selection);
  }
}

// Left as a fraction, because columns are multiplied by it: with cells of 7.8 pixels, column 1000
// starts at 7800, where a width rounded to 8 would put it at 8000.
double LongLineEdit::CellWidth() const { return QFontMetricsF(font()).horizontalAdvance(u'0'); }

int LongLineEdit::LineHeight() const {
  return static_cast<int>(std::ceil(QFontMetricsF(font()).height()));
}

// The top margin belongs to the first line and scrolls away with it; any other line in front
// stands right at the viewport's top edge.
int LongLineEdit::Top() const { return verticalScrollBar()->value() == 0 ? kMargin : 0; }

// Counts whole rows only: a viewport 192 high with lines of 16 holds (192 - 4) / 16 = 11. At least
// one, so that a page move still moves in a very low box.
int LongLineEdit::RowsInView() const {
  return std::max(1, (viewport()->height() - kMargin) / LineHeight());
}

// In viewport coordinates, and outside the viewport while the cursor is scrolled out of view.
// cursor_ must lie within the text.
QRect LongLineEdit::CursorRect() const {
  const int row = cursor_.line - verticalScrollBar()->value();
  const double x =
      kMargin + At(lines_.ColumnOf(cursor_), CellWidth()) - horizontalScrollBar()->value();
  return QRect(static_cast<int>(std::floor(x)), Top() + row * LineHeight(), kCursorWidth,
               LineHeight());
}

// Rounds down rather than toward zero: 3 pixels above the first row is row -1, not row 0, so
// dragging a selection over the top edge reaches the line before and SetCursor scrolls to it.
// Points beyond the text give its first or last line.
TextPosition LongLineEdit::PositionAt(QPoint point) const {
  const int row =
      static_cast<int>(std::floor(static_cast<double>(point.y() - Top()) / LineHeight()));
  const int line = std::clamp(verticalScrollBar()->value() + row, 0, lines_.LineCount() - 1);
  // The fraction is kept so that IndexAt can choose the nearer side of a character.
  const double column = (point.x() + horizontalScrollBar()->value() - kMargin) / CellWidth();
  return {line, lines_.IndexAt(line, column)};
}

void LongLineEdit::UpdateScrollBars() {
  QScrollBar* vertical = verticalScrollBar();
  // The last value puts the last line on the bottom row: 100 lines with 11 rows in view scroll
  // from 0 to 89.
  vertical->setRange(0, std::max(0, lines_.LineCount() - RowsInView()));
  vertical->setPageStep(RowsInView());
  QScrollBar* horizontal = horizontalScrollBar();
  const double width = At(lines_.MaxColumns(), CellWidth()) + 2 * kMargin + kCursorWidth;
  // A scroll bar counts in int: a line too wide for it is shown up to that width.
  const double room = std::min(width - viewport()->width(), 2e9);
  horizontal->setRange(0, std::max(0, static_cast<int>(std::ceil(room))));
  horizontal->setPageStep(viewport()->width());
}

void LongLineEdit::EnsureCursorVisible() {
  QScrollBar* vertical = verticalScrollBar();
  if (cursor_.line < vertical->value()) {
    vertical->setValue(cursor_.line);
  } else if (cursor_.line >= vertical->value() + RowsInView()) {
    vertical->setValue(cursor_.line - RowsInView() + 1);
  }
  QScrollBar* horizontal = horizontalScrollBar();
  const double x = At(lines_.ColumnOf(cursor_), CellWidth());
  // The cursor is drawn kMargin to the right of x, so scrolling to x itself leaves the margin on
  // its left. On the right, an x of 800 in a viewport 200 wide scrolls to 800 + 9 - 200 = 609 and
  // draws the cursor at 195, with 4 pixels to spare after it.
  if (x < horizontal->value()) {
    horizontal->setValue(static_cast<int>(std::floor(x)));
  } else if (x + 2 * kMargin + kCursorWidth > horizontal->value() + viewport()->width()) {
    horizontal->setValue(
        static_cast<int>(std::ceil(x + 2 * kMargin + kCursorWidth - viewport()->width())));
  }
}

// Shows the cursor at once, so that it stays visible while it moves. The flash time covers a whole
// on-and-off cycle, so the timer toggles at half of it: 1000 ms gives 500. A time below 2 means a
// cursor that does not blink and stays on.
void LongLineEdit::RestartBlink() {
  cursor_shown_ = true;
  const int flash_ms = QApplication::cursorFlashTime();
  if (hasFocus() && flash_ms >= 2) {
    blink_.start(flash_ms / 2, this);
  } else {
    blink_.stop();
  }
  viewport()->update(CursorRect());
}

}  // namespace fpw
