/*
 * Drives the main window by clicks, key strokes and direct calls, then compares its boxes with
 * fixed texts or with a separately run WorkbenchState. A new window is built before each test row
 * and destroyed after it, so no test depends on what another left in the boxes. One table of
 * controls serves three purposes: the opening state, the tab order and the snapshot of box texts.
 * Controls are found by object name, so a renamed control must be renamed here too. Tests that
 * need scroll ranges, focus or tooltips show the window and wait until it is exposed.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolTip>
#include <map>
#include <memory>

#include "core/window/Operators.h"
#include "testing/FakePlatform.h"
#include "testing/NoDesktop.h"
#include "workbench/LongLineEdit.h"
#include "workbench/QtText.h"
#include "workbench/frmMain.h"
#include "workbench/state/WorkbenchState.h"

using namespace Qt::StringLiterals;

namespace {

// The controls in tab order, as the window must open.
struct Control {
  const char* name;
  // Compared through inherits(), so a subclass passes too; a class in a namespace needs its
  // qualified name, as fpw::LongLineEdit has.
  const char* kind;
  // Position within the parent, then width and height.
  QRect place;  // pixels
  // What TextOf returns on opening: the content of a box, the label of a button, the current text
  // of the list.
  const char* text;
};
// The order of the rows is itself checked: TabOrder compares the focus chain with it. Moving a row
// therefore changes what that test demands.
const Control kControls[] = {
    {"txtString", "QLineEdit", {8, 8, 185, 19}, ""},
    {"cmdGenerate", "QPushButton", {8, 56, 57, 25}, "Generate"},
    {"txtResult", "QLineEdit", {8, 32, 185, 19}, ""},
    {"cmdCalculate", "QPushButton", {608, 8, 73, 25}, "Calculate"},
    {"txtParam_0", "QLineEdit", {536, 40, 57, 19}, "18360000"},
    {"txtParam_1", "QLineEdit", {624, 40, 57, 19}, "1C120000"},
    {"cboOp", "QComboBox", {592, 40, 34, 21}, "+"},
    {"txt_0", "QLineEdit", {8, 88, 673, 19}, ""},
    {"txt_1", "QLineEdit", {8, 112, 673, 19}, ""},
    {"txt_2", "QLineEdit", {8, 136, 673, 19}, ""},
    {"cmdSendKeysGenerate", "QPushButton", {64, 56, 65, 25}, "Send Keys"},
    {"cmdSendKeysRolling", "QPushButton", {128, 56, 73, 25}, "Rolling Send"},
    {"cmdSendKeysCalculate", "QPushButton", {536, 8, 73, 25}, "Send Keys"},
    {"txtLog_0", "QPlainTextEdit", {240, 8, 121, 73}, ""},
    {"txtRollNum", "QLineEdit", {200, 32, 33, 19}, "5"},
    {"cmdStop", "QPushButton", {200, 56, 33, 25}, "Stop"},
    {"txtOps", "QLineEdit", {200, 8, 33, 19}, "+-*/"},
    {"txt_3", "QLineEdit", {8, 160, 673, 19}, ""},
    {"cmdTurn", "QPushButton", {472, 8, 57, 25}, "Turn"},
    {"txtTurnOut", "QLineEdit", {472, 64, 209, 19}, ""},
    {"txtTurn", "QLineEdit", {472, 40, 57, 19}, ""},
    {"txtLog_1", "QPlainTextEdit", {360, 8, 105, 73}, ""},
    {"txtLog_2", "fpw::LongLineEdit", {688, 8, 113, 145}, ""},
    {"cmdMatch", "QPushButton", {688, 160, 113, 25}, "Calculate"},
};

// Tries each kind of control in turn. A null pointer or a kind not listed gives a null QString,
// which compares equal to an empty one, so a new kind of control needs its own branch here.
QString TextOf(const QWidget* control) {
  if (auto* box = qobject_cast<const QLineEdit*>(control)) return box->text();
  if (auto* log = qobject_cast<const QPlainTextEdit*>(control)) return log->toPlainText();
  if (auto* log = qobject_cast<const fpw::LongLineEdit*>(control)) return log->PlainText();
  if (auto* button = qobject_cast<const QPushButton*>(control)) return button->text();
  if (auto* list = qobject_cast<const QComboBox*>(control)) return list->currentText();
  return {};
}

}  // namespace

class frmMainTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before every test function and every data row, so changes made to the
  // window never carry over.
  void init() { window_ = std::make_unique<fpw::frmMain>(desktop_); }
  void cleanup() { window_.reset(); }

  void Window() {
    QCOMPARE(window_->objectName(), u"frmMain"_s);
    QCOMPARE(window_->windowTitle(), u"IEEE 754 floating point generator"_s);
    QCOMPARE(window_->size(), QSize(804, 186));
    // Equal minimum and maximum sizes mean the user cannot resize the window. Its 804 by 186
    // pixels just hold the table's controls: txtLog_2 ends at 688 + 113 = 801 across, cmdMatch at
    // 160 + 25 = 185 down.
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
  }

  // One row per control, tagged with its name, so a failure names the control and the remaining
  // ones are still checked.
  void OpeningState_data() {
    QTest::addColumn<int>("row");
    for (int row = 0; row < static_cast<int>(std::size(kControls)); ++row) {
      QTest::newRow(kControls[row].name) << row;
    }
  }
  void OpeningState() {
    QFETCH(int, row);
    const Control& expected = kControls[row];
    auto* control = window_->findChild<QWidget*>(QString::fromLatin1(expected.name));
    QVERIFY(control != nullptr);
    QVERIFY(control->inherits(expected.kind));
    QCOMPARE(control->geometry(), expected.place);
    QCOMPARE(TextOf(control), QString::fromUtf8(expected.text));
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
      QVERIFY(!box->isReadOnly());
      // QLineEdit stops at 32,767 characters unless told otherwise, so this proves that the limit
      // was raised.
      QVERIFY(box->maxLength() > 1'000'000);
    }
    if (auto* log = qobject_cast<QPlainTextEdit*>(control)) QVERIFY(!log->isReadOnly());
    // QPlainTextEdit is a scroll area as well, so this check covers the plain logs along with the
    // LongLineEdit.
    if (auto* log = qobject_cast<QAbstractScrollArea*>(control)) {
      QCOMPARE(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
  }

  void TabOrder() {
    QStringList names;
    for (const Control& control : kControls) names << QString::fromLatin1(control.name);
    QWidget* const first = window_->findChild<QWidget*>(names.first());
    QStringList order{names.first()};
    // The focus chain is a ring that also holds inner widgets, such as the line edit inside the
    // list. The walk keeps only names from the table, takes each once, and ends when it is back at
    // the first control.
    for (QWidget* w = first->nextInFocusChain(); w != first; w = w->nextInFocusChain()) {
      if (names.contains(w->objectName()) && !order.contains(w->objectName())) {
        order << w->objectName();
      }
    }
    QCOMPARE(order, names);
  }

  void OperatorList() {
    auto* list = window_->findChild<QComboBox*>(u"cboOp"_s);
    QCOMPARE(list->count(), 4);
    // The position in the list selects the operation: index 0 is +, and
    // CalculateFillsResultAndWorking picks index 1 to subtract.
    for (int i = 0; i < 4; ++i) QCOMPARE(list->itemText(i), QString(u"+-*/"[i]));
    QVERIFY(list->isEditable());
    QCOMPARE(window_->OperatorIndex(), 0);
  }

  // Typing an item's text selects nothing, Return adds nothing, and the calculation
  // then runs with op -1 and keeps the earlier result.
  void TypedOperatorSelectsNothing() {
    window_->ClickCalculate();  // 18360000 + 1C120000
    auto* list = window_->findChild<QComboBox*>(u"cboOp"_s);
    // With the old + selected, the typed character replaces it instead of being added to it.
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), u"-"_s);
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(list->currentText(), u"-"_s);
    // Return in an editable list can insert the typed text as a new item, hence the count checked
    // below.
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(list->currentText(), u"-"_s);
    QCOMPARE(list->count(), 4);
    // The window reports no operator entry here, although the list still displays the typed minus
    // sign.
    QCOMPARE(window_->OperatorEntryText(), std::u16string());

    // These are 1 and 2, unlike the first operands, so a real subtraction would show -1 and could
    // not be mistaken for the kept 4.85425E-22.
    Field<QLineEdit>("txtParam_0")->setText(u"3F800000"_s);
    Field<QLineEdit>("txtParam_1")->setText(u"40000000"_s);
    QTest::mouseClick(Field<QPushButton>("cmdCalculate"), Qt::LeftButton);
    QCOMPARE(window_->OpCode(), -1);
    QCOMPARE(Field<QLineEdit>("txtResult")->text(), u"4.85425E-22"_s);
    // Both operands are read anew; the op number stands where the sign would be, and the old
    // result fills the last bracket.
    QCOMPARE(Field<QLineEdit>("txt_3")->text(), u"(1) -1 (2) = (4.85425E-22)"_s);
  }

  void CalculateFillsResultAndWorking() {
    // 41200000 is 10 and 3FC00000 is 1.5, so the subtraction gives exactly 8.5.
    Field<QLineEdit>("txtParam_0")->setText(u"41200000"_s);
    Field<QLineEdit>("txtParam_1")->setText(u"3FC00000"_s);
    window_->findChild<QComboBox*>(u"cboOp"_s)->setCurrentIndex(1);
    QTest::mouseClick(Field<QPushButton>("cmdCalculate"), Qt::LeftButton);
    QCOMPARE(Field<QLineEdit>("txtResult")->text(), u"8.5"_s);
    // Each hexadecimal digit of the operands is written as a decimal number: 3FC00000 starts 3,
    // 15, 12.
    QCOMPARE(
        Field<QLineEdit>("txt_0")->text(),
        u"    4    1    2    0    0    0    0    0 -     3   15   12    0    0    0    0    0"_s);
    QCOMPARE(Field<QLineEdit>("txt_3")->text(), u"(10) - (1.5) = (8.5)"_s);
    QCOMPARE(Field<QLineEdit>("txtParam_0")->text(), u"41200000"_s);
  }

  // Generate shows its case and its working but leaves the entered case alone.
  void GenerateLeavesTheEnteredCase() {
    // A list of one operator makes the generated operator certain, while the operands remain
    // unknown to the test.
    Field<QLineEdit>("txtOps")->setText(u"/"_s);
    QTest::mouseClick(Field<QPushButton>("cmdGenerate"), Qt::LeftButton);
    const QString line = Field<QLineEdit>("txtString")->text();
    // Eight digits, one operator and eight digits: the operator is at index 8 and the second
    // operand starts at 9.
    QCOMPARE(line.size(), 17);
    QCOMPARE(line[8], u'/');
    // The operands are not known beforehand, so the expected texts are calculated from the
    // displayed line by a state separate from the window's.
    fpw::WorkbenchState entered;
    const fpw::CalculationTexts expected =
        entered.Calculate(fpw::kOpDivide, fpw::View(line.left(8)), fpw::View(line.mid(9)));
    QCOMPARE(Field<QLineEdit>("txtResult")->text(), fpw::FromAscii(expected.result));
    QCOMPARE(Field<QLineEdit>("txt_2")->text(), fpw::FromAscii(expected.working[2]));
    // The opening operands and the + must survive, even though the generated case was a division.
    QCOMPARE(Field<QLineEdit>("txtParam_0")->text(), u"18360000"_s);
    QCOMPARE(Field<QLineEdit>("txtParam_1")->text(), u"1C120000"_s);
    QCOMPARE(window_->OperatorIndex(), 0);
  }

  void Turn() {
    // The box is still empty at this click, and a value is written all the same: 5.87747E-39 is 2
    // to the power -127.
    QTest::mouseClick(Field<QPushButton>("cmdTurn"), Qt::LeftButton);
    QCOMPARE(Field<QLineEdit>("txtTurnOut")->text(), u"5.87747E-39"_s);
    // A text beyond a single-line box's default limit of 32,767 characters.
    Field<QLineEdit>("txtTurn")->setText(u"3f800000"_s + QString(40'000, u'x'));
    // 8 + 40,000 characters: nothing was cut off when the text was set.
    QCOMPARE(Field<QLineEdit>("txtTurn")->text().size(), 40'008);
    QTest::mouseClick(Field<QPushButton>("cmdTurn"), Qt::LeftButton);
    // Lower-case digits are accepted, and the text after the first eight does not alter the value.
    QCOMPARE(Field<QLineEdit>("txtTurnOut")->text(), u"1"_s);
  }

  // Lines pasted with LF breaks read as CR LF lines, so each is decoded; the decoded
  // list shows one line per value, with no empty line between.
  void MatchDecodesPastedLines() {
    auto* pasted = Field<fpw::LongLineEdit>("txtLog_2");
    auto* decoded = Field<QPlainTextEdit>("txtLog_1");
    // Old content that must be replaced, not added to.
    decoded->setPlainText(u"old"_s);
    // The middle line has 40,008 characters, yet only its first eight matter: C1200000 is -10,
    // whatever zeros follow.
    pasted->SetPlainText(u"3F800000\n"_s + u"C1200000"_s + QString(40'000, u'0') + u"\n40000000"_s);
    QTest::mouseClick(Field<QPushButton>("cmdMatch"), Qt::LeftButton);
    // The last value also ends with a break, though the pasted text does not.
    QCOMPARE(decoded->toPlainText(), u"1\n-10\n2\n"_s);
    // Each break counts as one character here, so the box itself gives its text back with LF
    // breaks and nothing cut.
    QCOMPARE(pasted->PlainText().size(), 8 + 1 + 40'008 + 1 + 8);
  }

  // The window's Text and SetText speak CR LF, while the widget holds LF. Both directions are
  // checked, including text that was put straight into the widget.
  void LogBoxCrLfBoundary() {
    window_->SetText(fpw::Box::kLog0, u"+1\r\n-2.5\r\n");
    auto* log = Field<QPlainTextEdit>("txtLog_0");
    QCOMPARE(log->toPlainText(), u"+1\n-2.5\n"_s);
    // The final break opens a third, empty block after the two lines.
    QCOMPARE(log->blockCount(), 3);
    QCOMPARE(window_->Text(fpw::Box::kLog0), u"+1\r\n-2.5\r\n");
    log->setPlainText(u"a\nb"_s);
    QCOMPARE(window_->Text(fpw::Box::kLog0), u"a\r\nb");
  }

  void FontsFitTheLongestTexts() {
    auto* line2 = Field<QLineEdit>("txt_2");
    // QFontInfo describes the font actually found on the system, which may differ from the one
    // requested.
    QVERIFY(QFontInfo(line2->font()).fixedPitch());
    QVERIFY(QFontInfo(line2->font()).bold());
    QVERIFY(QFontInfo(Field<QPlainTextEdit>("txtLog_0")->font()).fixedPitch());

    // Line 2 with the two-character op "-1" is the longest working line.
    fpw::WorkbenchState state;
    const std::string longest = state.Calculate(-1, u"FFFFFFFF", u"FFFFFFFF").working[2];
    // Pins the length, so that a change to the working's layout shows up here as well as in the
    // width check.
    QCOMPARE(longest.size(), 98u);
    QVERIFY2(Fits(line2, fpw::FromAscii(longest)), qPrintable(line2->objectName()));
    // The smaller window font keeps an eight-digit pattern wholly in view.
    auto* param = Field<QLineEdit>("txtParam_0");
    QVERIFY2(Fits(param, param->text()), qPrintable(param->objectName()));
  }

  // An emoji in front of a pattern is one character, as the user sees it and as Send
  // Keys types it: Turn, the upper and the lower Calculate all read it like any other
  // single non-digit.
  void EmojiIsOneCharacterOfAnOperand() {
    // This character takes two UTF-16 units, a surrogate pair. Code that counted units would see
    // two characters before the pattern, where x is only one.
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    // Each reading gets a new window, since a window can keep an earlier result. Otherwise the
    // second text might merely repeat the answer to the first.
    const auto turn = [this](const QString& text) {
      window_ = std::make_unique<fpw::frmMain>(desktop_);
      Field<QLineEdit>("txtTurn")->setText(text);
      QTest::mouseClick(Field<QPushButton>("cmdTurn"), Qt::LeftButton);
      return Field<QLineEdit>("txtTurnOut")->text();
    };
    QCOMPARE(turn(emoji + u"3F800000"_s), turn(u"x3F800000"_s));
    const auto match = [this](const QString& text) {
      window_ = std::make_unique<fpw::frmMain>(desktop_);
      Field<fpw::LongLineEdit>("txtLog_2")->SetPlainText(text);
      QTest::mouseClick(Field<QPushButton>("cmdMatch"), Qt::LeftButton);
      return Field<QPlainTextEdit>("txtLog_1")->toPlainText();
    };
    QCOMPARE(match(emoji + u"3F800000"_s), match(u"x3F800000"_s));
    const auto calculate = [this](const QString& text) {
      window_ = std::make_unique<fpw::frmMain>(desktop_);
      Field<QLineEdit>("txtParam_0")->setText(text);
      QTest::mouseClick(Field<QPushButton>("cmdCalculate"), Qt::LeftButton);
      return Field<QLineEdit>("txtResult")->text();
    };
    QCOMPARE(calculate(emoji + u"3F800000"_s), calculate(u"x3F800000"_s));
  }

  // The logs never wrap: their longest lines fit, a longer line scrolls sideways, and one
  // pasted line of 5 MB stays one line.
  void LogBoxesShowLineForLine() {
    // Scroll ranges depend on the real layout, which is settled only once the window is on screen.
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    const struct {
      const char* name;
      QString longest;
    } kLogs[] = {{"txtLog_0", u"/: -999999999999999"_s},
                 {"txtLog_1", u"-999999999999999"_s},
                 {"txtLog_2", u"-999999999999999"_s}};
    for (const auto& log : kLogs) {
      auto* box = Field<QAbstractScrollArea>(log.name);
      QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
      const auto show = [box](const QString& text) {
        if (auto* edit = qobject_cast<QPlainTextEdit*>(box)) {
          // Wrapping would not change blockCount, so the line count alone could not reveal it; the
          // mode is checked directly.
          QCOMPARE(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
          edit->setPlainText(text);
        } else {
          qobject_cast<fpw::LongLineEdit*>(box)->SetPlainText(text);
        }
      };
      const auto lines = [box] {
        if (auto* edit = qobject_cast<QPlainTextEdit*>(box)) return edit->blockCount();
        return qobject_cast<fpw::LongLineEdit*>(box)->LineCount();
      };
      show(log.longest + u"\n"_s + log.longest);
      QTRY_COMPARE(lines(), 2);
      // A maximum of 0 means there is nothing to scroll to: the longest line is wholly visible.
      QVERIFY2(box->horizontalScrollBar()->maximum() == 0, log.name);
      // Twice the longest text in one line must overflow the box and give it a range to scroll.
      show(log.longest + log.longest);
      QTRY_VERIFY2(box->horizontalScrollBar()->maximum() > 0, log.name);
    }
    auto* pasted = Field<fpw::LongLineEdit>("txtLog_2");
    // Paste adds to what is in the box, so the earlier line must go first for the count of one to
    // hold.
    pasted->Clear();
    QGuiApplication::clipboard()->setText(QString(5'000'000, u'7'));
    pasted->Paste();
    QCOMPARE(pasted->LineCount(), 1);
    QCOMPARE(pasted->PlainText().size(), 5'000'000);
  }

  // Rolling Send appends its log line by line; the box keeps the newest one in view.
  void LogFollowsTheNewestLine() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    auto* log = Field<QPlainTextEdit>("txtLog_0");
    window_->SetText(fpw::Box::kLog0, u"");
    QString expected;
    for (int k = 1; k <= 40; ++k) {
      const QString line = u"+: %1\r\n"_s.arg(k);
      window_->AppendText(fpw::Box::kLog0, line.toStdU16String());
      expected += line;
    }
    // Text appended piece by piece reads back with its CR LF breaks, the same as if it had been
    // set at once.
    QCOMPARE(QString::fromStdU16String(window_->Text(fpw::Box::kLog0)), expected);
    // Forty lines exceed the box's 73 pixels. Without a range to scroll, the next check would hold
    // trivially at 0.
    QVERIFY(log->verticalScrollBar()->maximum() > 0);
    QCOMPARE(log->verticalScrollBar()->value(), log->verticalScrollBar()->maximum());
  }

  // Each row pairs one of the three typing buttons with a different reason for failure, whose
  // message must match exactly.
  void FailureShownAtTheClickedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<fpw::Activation>("activation");
    QTest::addColumn<QString>("reason");
    QTest::newRow("Send Keys under Generate")
        << u"cmdSendKeysGenerate"_s << fpw::Activation::kNoWindow
        << u"nothing typed: no window is titled \"fpu - HyperTerminal\""_s;
    QTest::newRow("Send Keys for the entered case")
        << u"cmdSendKeysCalculate"_s << fpw::Activation::kBehindModalDialog
        << u"nothing typed: the terminal window is behind a modal dialog of its own"_s;
    QTest::newRow("Rolling Send") << u"cmdSendKeysRolling"_s << fpw::Activation::kOnOtherDesktop
                                  << u"nothing typed: the terminal window is on another desktop"_s;
  }

  // The reason a typing command did not do its work shows in the toolkit's own tooltip
  // window, just below the button clicked, for a few seconds; the focus stays where it
  // was and no box changes.
  void FailureShownAtTheClickedButton() {
    QFETCH(QString, button);
    QFETCH(fpw::Activation, activation);
    QFETCH(QString, reason);
    // Declared before the window that uses it, so it is destroyed after it. The shared window_ is
    // not used because its desktop cannot be scripted this way.
    fpw::testing::FakePlatform platform;
    // The answer ignores its argument, so each attempt to activate the terminal fails in the same
    // way, on both clicks.
    platform.ScriptActivation([activation](int) { return activation; });
    fpw::frmMain window(platform);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A first click gives the button the focus, as any click does.
    auto* clicked = window.findChild<QPushButton*>(button);
    QTest::mouseClick(clicked, Qt::LeftButton);
    // Taken after the first click, so that only changes made by the second one count.
    const std::map<QString, QString> texts = BoxTexts(window);
    // The first click has raised a tip of its own; it must be gone, or the check after the second
    // click could pass on the old one.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    QCOMPARE(QApplication::focusWidget(), clicked);

    QTest::mouseClick(clicked, Qt::LeftButton);

    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), reason);
    // QToolTip offers no access to its window, so it is sought among the top-level widgets by its
    // window type.
    const QWidget* tip = nullptr;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->windowType() == Qt::ToolTip && widget->isVisible()) tip = widget;
    }
    QVERIFY(tip != nullptr);
    // Just below the button (moved sideways where the screen ends).
    const int below = clicked->mapToGlobal(QPoint(0, clicked->height())).y();
    // Screen coordinates, vertical only: with the button's lower edge at 300, a tip top from 261
    // to 339 passes.
    QVERIFY2(qAbs(tip->y() - below) < 40,
             qPrintable(u"tip at %1 for %2"_s.arg(tip->y()).arg(below)));
    QCOMPARE(QApplication::focusWidget(), clicked);
    QCOMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(BoxTexts(window), texts);
    // The tip must vanish by itself; the 15 seconds are an upper limit for the wait, not its
    // expected duration.
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 15000);
  }

  // The request is recorded by the click alone, with no sending under way.
  void StopSetsStopRequested() {
    QVERIFY(!window_->StopRequested());
    QTest::mouseClick(Field<QPushButton>("cmdStop"), Qt::LeftButton);
    QVERIFY(window_->StopRequested());
  }

 private:
  // Whether `text` fits the box without scrolling.
  static bool Fits(const QLineEdit* box, const QString& text) {
    // Asks the style for the contents area just as a line edit would, so the answer follows the
    // frame of the style in use. If 53 of 57 pixels remain inside the frame and the margins are 0,
    // the text may be 49 wide.
    QStyleOptionFrame frame;
    frame.initFrom(box);
    frame.rect = box->rect();
    frame.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box);
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &frame, box);
    const QMargins margins = box->textMargins();
    // QLineEdit keeps a further 2 px on each side of its text.
    const int room = contents.width() - margins.left() - margins.right() - 2 * 2;
    return QFontMetrics(box->font()).horizontalAdvance(text) <= room;
  }

  // The text of every box of the window, by its name, but those that Generate and
  // Calculate write.
  static std::map<QString, QString> BoxTexts(const QWidget& window) {
    // Anchored at both ends, so txtTurn and txtParam_0 stay in the snapshot while txt_0 to txt_3
    // are left out.
    const QRegularExpression written(u"^(txtString|txtResult|txt_[0-3])$"_s);
    std::map<QString, QString> texts;
    for (const Control& control : kControls) {
      const QWidget* widget = window.findChild<QWidget*>(QString::fromLatin1(control.name));
      // Buttons are passed over; the operator list is kept, with its current text.
      if (qobject_cast<const QPushButton*>(widget) == nullptr &&
          !written.match(widget->objectName()).hasMatch()) {
        texts[QString::fromLatin1(control.name)] = TextOf(widget);
      }
    }
    return texts;
  }

  // Looks only in window_, so tests with a window of their own call findChild themselves. A wrong
  // type is not found any more than a wrong name, and the assertion stops debug builds at that
  // point.
  template <typename T>
  T* Field(const char* name) const {
    T* control = window_->findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT(control != nullptr);
    return control;
  }

  // Must stay above window_: members are destroyed in reverse order, so the desktop outlives the
  // window built on it.
  fpw::NoDesktop desktop_;
  std::unique_ptr<fpw::frmMain> window_;
};

// Supplies a main with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(frmMainTest)
#include "frmMainTest.moc"
