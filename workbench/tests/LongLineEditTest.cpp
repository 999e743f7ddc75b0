// The tall box's own text view: its cursor moves, selection, editing and undo by key, the
// mouse, and its lines that never wrap, on the offscreen platform.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <memory>

#include "workbench/LongLineEdit.h"

using namespace Qt::StringLiterals;
using fpw::TextPosition;

Q_DECLARE_METATYPE(TextPosition)

namespace {

// A step is a key sequence ("Shift+End"), or text typed key by key after "type:".
void Run(QWidget* box, const QStringList& steps) {
  for (const QString& step : steps) {
    if (step.startsWith(u"type:"_s)) {
      QTest::keyClicks(box, step.mid(5));
    } else {
      QTest::keySequence(box, QKeySequence(step));
    }
  }
}

}  // namespace

class LongLineEditTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    box_ = std::make_unique<fpw::LongLineEdit>(nullptr);
    box_->resize(120, 80);
    box_->show();
    QVERIFY(QTest::qWaitForWindowExposed(box_.get()));
    box_->setFocus();
  }
  void cleanup() { box_.reset(); }

  void Keys_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextPosition>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<TextPosition>("cursor");
    QTest::addColumn<TextPosition>("anchor");

    const QString wide = u"\u4E00\u4E8C\u4E09"_s;  // three ideographs, two cells each
    const QString emoji = u"a\U0001F600b"_s;       // a surrogate pair between letters
    const QString accent = u"e\u0301x"_s;          // a combining acute on the e
    // clang-format off
    QTest::newRow("right steps over a surrogate pair")
        << emoji << TextPosition{0, 1} << QStringList{u"Right"_s} << emoji
        << TextPosition{0, 3} << TextPosition{0, 3};
    QTest::newRow("left steps over a combining mark")
        << accent << TextPosition{0, 2} << QStringList{u"Left"_s} << accent
        << TextPosition{0, 0} << TextPosition{0, 0};
    QTest::newRow("right at a line's end goes to the next line")
        << u"ab\ncd"_s << TextPosition{0, 2} << QStringList{u"Right"_s} << u"ab\ncd"_s
        << TextPosition{1, 0} << TextPosition{1, 0};
    QTest::newRow("left at the start stays")
        << u"ab"_s << TextPosition{0, 0} << QStringList{u"Left"_s, u"Up"_s} << u"ab"_s
        << TextPosition{0, 0} << TextPosition{0, 0};
    QTest::newRow("down keeps its column across a shorter line")
        << u"abcdef\nab\nabcdef"_s << TextPosition{0, 5} << QStringList{u"Down"_s, u"Down"_s}
        << u"abcdef\nab\nabcdef"_s << TextPosition{2, 5} << TextPosition{2, 5};
    QTest::newRow("down goes by cells under wide letters")
        << wide + u"\nabcdef"_s << TextPosition{0, 2} << QStringList{u"Down"_s}
        << wide + u"\nabcdef"_s << TextPosition{1, 4} << TextPosition{1, 4};
    QTest::newRow("up from under a wide letter lands at its nearer edge")
        << wide + u"\nabcdef"_s << TextPosition{1, 3} << QStringList{u"Up"_s}
        << wide + u"\nabcdef"_s << TextPosition{0, 2} << TextPosition{0, 2};
    QTest::newRow("a tab runs to the next eighth cell")
        << u"a\tb\n0123456789"_s << TextPosition{0, 2} << QStringList{u"Down"_s}
        << u"a\tb\n0123456789"_s << TextPosition{1, 8} << TextPosition{1, 8};
    QTest::newRow("columns count on past a long line's checkpoints")
        << u"\u4E00"_s + QString(10'000, u'a') + u"\n"_s + QString(20'000, u'b')
        << TextPosition{1, 15'000} << QStringList{u"Up"_s}
        << u"\u4E00"_s + QString(10'000, u'a') + u"\n"_s + QString(20'000, u'b')
        << TextPosition{0, 10'001} << TextPosition{0, 10'001};
    QTest::newRow("down into a long line lands after a checkpoint")
        << QString(9'000, u'a') + u"\n\t"_s + QString(9'000, u'b')
        << TextPosition{0, 8'500} << QStringList{u"Down"_s}
        << QString(9'000, u'a') + u"\n\t"_s + QString(9'000, u'b')
        << TextPosition{1, 8'493} << TextPosition{1, 8'493};
    QTest::newRow("down on the last line goes to its end")
        << u"ab\ncd"_s << TextPosition{1, 0} << QStringList{u"Down"_s} << u"ab\ncd"_s
        << TextPosition{1, 2} << TextPosition{1, 2};
    QTest::newRow("ctrl right goes to the next word")
        << u"3F800000 C1200000"_s << TextPosition{0, 0} << QStringList{u"Ctrl+Right"_s}
        << u"3F800000 C1200000"_s << TextPosition{0, 9} << TextPosition{0, 9};
    QTest::newRow("ctrl left goes to the word's start")
        << u"3F800000 C1200000"_s << TextPosition{0, 12} << QStringList{u"Ctrl+Left"_s}
        << u"3F800000 C1200000"_s << TextPosition{0, 9} << TextPosition{0, 9};
    QTest::newRow("shift end selects to the line's end")
        << u"abc\ndef"_s << TextPosition{0, 1} << QStringList{u"Shift+End"_s} << u"abc\ndef"_s
        << TextPosition{0, 3} << TextPosition{0, 1};
    QTest::newRow("ctrl shift end selects to the end of the text")
        << u"abc\ndef"_s << TextPosition{0, 1} << QStringList{u"Ctrl+Shift+End"_s}
        << u"abc\ndef"_s << TextPosition{1, 3} << TextPosition{0, 1};
    QTest::newRow("a move without shift drops the selection")
        << u"abc"_s << TextPosition{0, 0} << QStringList{u"Shift+Right"_s, u"End"_s}
        << u"abc"_s << TextPosition{0, 3} << TextPosition{0, 3};
    QTest::newRow("typing replaces the selection")
        << u"abc\ndef"_s << TextPosition{0, 1} << QStringList{u"Shift+Down"_s, u"type:X"_s}
        << u"aXef"_s << TextPosition{0, 2} << TextPosition{0, 2};
    QTest::newRow("backspace joins a line to the one before")
        << u"ab\ncd"_s << TextPosition{1, 0} << QStringList{u"Backspace"_s} << u"abcd"_s
        << TextPosition{0, 2} << TextPosition{0, 2};
    QTest::newRow("backspace takes a surrogate pair whole")
        << emoji << TextPosition{0, 3} << QStringList{u"Backspace"_s} << u"ab"_s
        << TextPosition{0, 1} << TextPosition{0, 1};
    QTest::newRow("delete takes a letter with its mark")
        << accent << TextPosition{0, 0} << QStringList{u"Del"_s} << u"x"_s
        << TextPosition{0, 0} << TextPosition{0, 0};
    QTest::newRow("delete at the end does nothing")
        << u"ab"_s << TextPosition{0, 2} << QStringList{u"Del"_s} << u"ab"_s
        << TextPosition{0, 2} << TextPosition{0, 2};
    QTest::newRow("enter splits the line")
        << u"abcd"_s << TextPosition{0, 2} << QStringList{u"Return"_s} << u"ab\ncd"_s
        << TextPosition{1, 0} << TextPosition{1, 0};
    QTest::newRow("tab types a tab")
        << u"ab"_s << TextPosition{0, 1} << QStringList{u"Tab"_s} << u"a\tb"_s
        << TextPosition{0, 2} << TextPosition{0, 2};
    QTest::newRow("undo takes back a typed word at once")
        << u"12"_s << TextPosition{0, 1} << QStringList{u"type:abc"_s, u"Ctrl+Z"_s} << u"12"_s
        << TextPosition{0, 1} << TextPosition{0, 1};
    QTest::newRow("redo types it again")
        << u"12"_s << TextPosition{0, 1}
        << QStringList{u"type:abc"_s, u"Ctrl+Z"_s, u"Ctrl+Shift+Z"_s} << u"1abc2"_s
        << TextPosition{0, 4} << TextPosition{0, 4};
    QTest::newRow("undo after a move is a step of its own")
        << u""_s << TextPosition{0, 0}
        << QStringList{u"type:ab"_s, u"Home"_s, u"type:c"_s, u"Ctrl+Z"_s} << u"ab"_s
        << TextPosition{0, 0} << TextPosition{0, 0};
    QTest::newRow("undo brings a deleted selection back")
        << u"ab\ncd"_s << TextPosition{0, 1}
        << QStringList{u"Ctrl+Shift+End"_s, u"Del"_s, u"Ctrl+Z"_s} << u"ab\ncd"_s
        << TextPosition{1, 2} << TextPosition{1, 2};
    QTest::newRow("select all and delete empties the box")
        << u"ab\ncd"_s << TextPosition{0, 1} << QStringList{u"Ctrl+A"_s, u"Del"_s} << u""_s
        << TextPosition{0, 0} << TextPosition{0, 0};
    QTest::newRow("cut and paste move the selection")
        << u"abcd"_s << TextPosition{0, 0}
        << QStringList{u"Shift+Right"_s, u"Ctrl+X"_s, u"End"_s, u"Ctrl+V"_s} << u"bcda"_s
        << TextPosition{0, 4} << TextPosition{0, 4};
    // clang-format on
  }
  void Keys() {
    QFETCH(QString, text);
    QFETCH(TextPosition, start);
    QFETCH(QStringList, steps);
    box_->SetPlainText(text);
    box_->SetCursor(start);
    Run(box_.get(), steps);
    QTEST(box_->PlainText(), "expected");
    QTEST(box_->Cursor(), "cursor");
    QTEST(box_->Anchor(), "anchor");
  }

  // Every line break pasted in is one line break, which reads back as LF; a copy gives
  // the selected lines with LF breaks.
  void ClipboardBreaks() {
    QGuiApplication::clipboard()->setText(u"a\r\nb\rc\nd\u2029e"_s);
    box_->Paste();
    QCOMPARE(box_->LineCount(), 5);
    QCOMPARE(box_->PlainText(), u"a\nb\nc\nd\ne"_s);
    box_->SetCursor({1, 0});
    box_->SetCursor({3, 1}, true);
    box_->Copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"b\nc\nd"_s);
  }

  void Mouse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("press");  // in cells from the text's left edge, on line 0
    QTest::addColumn<double>("release");
    QTest::addColumn<TextPosition>("anchor");
    QTest::addColumn<TextPosition>("cursor");
    QTest::newRow("a click left of a cell's middle lands before it")
        << u"abcdef"_s << 2.3 << 2.3 << TextPosition{0, 2} << TextPosition{0, 2};
    QTest::newRow("a click right of the middle lands after it")
        << u"abcdef"_s << 2.7 << 2.7 << TextPosition{0, 3} << TextPosition{0, 3};
    QTest::newRow("a click past the end lands at the end")
        << u"ab"_s << 9.0 << 9.0 << TextPosition{0, 2} << TextPosition{0, 2};
    QTest::newRow("a click on a wide letter's right half lands after it")
        << u"\u4E00\u4E8C"_s << 1.2 << 1.2 << TextPosition{0, 1} << TextPosition{0, 1};
    QTest::newRow("a drag selects from press to release")
        << u"abcdef"_s << 1.0 << 4.0 << TextPosition{0, 1} << TextPosition{0, 4};
  }
  void Mouse() {
    QFETCH(QString, text);
    QFETCH(double, press);
    QFETCH(double, release);
    box_->SetPlainText(text);
    const double cell = QFontMetricsF(box_->font()).horizontalAdvance(u'0');
    const int row = static_cast<int>(QFontMetricsF(box_->font()).ascent());
    const auto at = [&](double cells) { return QPoint(4 + static_cast<int>(cells * cell), row); };
    QWidget* viewport = box_->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(press));
    QTest::mouseMove(viewport, at(release));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(release));
    QTEST(box_->Anchor(), "anchor");
    QTEST(box_->Cursor(), "cursor");
  }

  void DoubleClickSelectsAWord() {
    box_->SetPlainText(u"3F800000 C1200000"_s);
    const double cell = QFontMetricsF(box_->font()).horizontalAdvance(u'0');
    QTest::mouseDClick(box_->viewport(), Qt::LeftButton, {},
                       QPoint(4 + static_cast<int>(11.5 * cell), 5));
    QCOMPARE(box_->SelectedText(), u"C1200000"_s);
  }

  // A selection dragged within the box moves; the later edit goes first, so that the text
  // lands where it was dropped.
  void MoveSelection_data() {
    QTest::addColumn<TextPosition>("to");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<TextPosition>("cursor");
    QTest::newRow("forward along the line")
        << TextPosition{0, 5} << u"adebcf\ngh"_s << TextPosition{0, 5};
    QTest::newRow("back along the line")
        << TextPosition{0, 0} << u"bcadef\ngh"_s << TextPosition{0, 2};
    QTest::newRow("down to the next line")
        << TextPosition{1, 1} << u"adef\ngbch"_s << TextPosition{1, 3};
    QTest::newRow("onto itself only moves the cursor")
        << TextPosition{0, 2} << u"abcdef\ngh"_s << TextPosition{0, 2};
  }
  void MoveSelection() {
    QFETCH(TextPosition, to);
    box_->SetPlainText(u"abcdef\ngh"_s);
    box_->SetCursor({0, 1});
    box_->SetCursor({0, 3}, true);
    box_->MoveSelectionTo(to);
    QTEST(box_->PlainText(), "expected");
    QTEST(box_->Cursor(), "cursor");
  }

  // The edit menu offers what applies: with a selection and text on the clipboard, all
  // but undo and redo of an unedited box.
  void EditMenuOffersWhatApplies() {
    box_->SetPlainText(u"ab"_s);
    box_->SetCursor({0, 1}, true);
    QGuiApplication::clipboard()->setText(u"x"_s);
    QStringList entries;
    QTimer::singleShot(0, this, [&entries] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        entries << action->text().section(u'\t', 0, 0) + (action->isEnabled() ? u""_s : u" -"_s);
      }
      menu->close();
    });
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box_->viewport()->mapToGlobal(at));
    QApplication::sendEvent(box_->viewport(), &event);
    QCOMPARE(entries, (QStringList{u"&Undo -"_s, u"&Redo -"_s, u"Cu&t"_s, u"&Copy"_s, u"&Paste"_s,
                                   u"Delete"_s, u"Select All"_s}));
  }

  // What an input method composes stays out of the text until it is committed, and then
  // goes in at the cursor, over what it replaces.
  void InputMethodCommits() {
    box_->SetPlainText(u"ab"_s);
    box_->SetCursor({0, 1});
    QInputMethodEvent compose(u"a"_s, {});
    QApplication::sendEvent(box_.get(), &compose);
    QCOMPARE(box_->PlainText(), u"ab"_s);
    QInputMethodEvent commit;
    commit.setCommitString(u"\u00E4"_s, -1, 1);
    QApplication::sendEvent(box_.get(), &commit);
    QCOMPARE(box_->PlainText(), u"\u00E4b"_s);
    QCOMPARE(box_->Cursor(), (TextPosition{0, 1}));
  }

  // Text dropped from elsewhere goes in where it is dropped, with its line breaks.
  void DropInsertsText() {
    box_->SetPlainText(u"abcdef"_s);
    const double cell = QFontMetricsF(box_->font()).horizontalAdvance(u'0');
    QMimeData mime;
    mime.setText(u"X\r\nY"_s);
    const QPointF at(4 + 2.2 * cell, 5);
    // A drop goes to where the drag entered.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(box_->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(box_->viewport(), &drop);
    QCOMPARE(box_->PlainText(), u"abX\nYcdef"_s);
    QCOMPARE(box_->Cursor(), (TextPosition{1, 1}));
  }

  void ClickOnTheSelectionDropsIt() {
    box_->SetPlainText(u"abcdef"_s);
    box_->SetCursor({0, 1});
    box_->SetCursor({0, 4}, true);
    const double cell = QFontMetricsF(box_->font()).horizontalAdvance(u'0');
    QTest::mouseClick(box_->viewport(), Qt::LeftButton, {},
                      QPoint(4 + static_cast<int>(2.2 * cell), 5));
    QCOMPARE(box_->Anchor(), (TextPosition{0, 2}));
    QCOMPARE(box_->Cursor(), (TextPosition{0, 2}));
  }

  // Lines never wrap: a line of 5 MB is one line, and its end is a scroll away, with the
  // cursor kept in view wherever the keys take it.
  void LongLineScrollsSideways() {
    box_->SetPlainText(u"short\n"_s + QString(5'000'000, u'7'));
    QCOMPARE(box_->LineCount(), 2);
    QScrollBar* bar = box_->horizontalScrollBar();
    const double cell = QFontMetricsF(box_->font()).horizontalAdvance(u'0');
    QVERIFY(bar->maximum() >= static_cast<int>(5'000'000 * cell) - box_->viewport()->width());
    QCOMPARE(bar->value(), 0);
    box_->SetCursor({1, 0});
    QTest::keySequence(box_.get(), QKeySequence(u"End"_s));
    QCOMPARE(bar->value(), bar->maximum());
    QTest::keySequence(box_.get(), QKeySequence(u"Up"_s));
    QCOMPARE(box_->Cursor(), (TextPosition{0, 5}));
    QVERIFY(bar->value() <= 5 * cell);
    QTest::keySequence(box_.get(), QKeySequence(u"Ctrl+Home"_s));
    QCOMPARE(bar->value(), 0);
    box_->SetPlainText(u"short"_s);
    QCOMPARE(bar->maximum(), 0);
  }

 private:
  std::unique_ptr<fpw::LongLineEdit> box_;
};

QTEST_MAIN(LongLineEditTest)
#include "LongLineEditTest.moc"
