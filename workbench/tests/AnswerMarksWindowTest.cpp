// The marks of the lower Calculate in the window: after a Rolling Send on the fake
// desktop and a paste, each decoded line is marked against its logged case, and no text,
// clipboard or focus order changes.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "core/model/ExpectedPattern.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"
#include "core/model/VerdictTable.h"
#include "testing/FakePlatform.h"
#include "workbench/LogMarks.h"
#include "workbench/LongLineEdit.h"
#include "workbench/QtText.h"
#include "workbench/frmMain.h"
#include "workbench/state/WorkbenchState.h"

using namespace Qt::StringLiterals;
using fpw::Verdict;

namespace {

// The generator's clock stands still, so every run draws the same cases.
std::uint64_t FixedTicks() { return 0x5EEDu; }

constexpr int kStartMs = 500;   // the pause after activating the terminal
constexpr int kCycleMs = 2700;  // 17 keystrokes of 100 ms, then 1000 ms after Enter

QString Hex(std::uint32_t pattern) { return u"%1"_s.arg(pattern, 8, 16, QChar(u'0')).toUpper(); }

// The WCAG contrast ratio of two colours, from 1 to 21.
double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto linear = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How far apart two colours lie in RGB, from 0 to 441.
double Distance(const QColor& a, const QColor& b) {
  return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

QPalette DarkPalette() {
  QPalette dark;
  dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
  dark.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
  dark.setColor(QPalette::Window, QColor(0x2D, 0x2D, 0x2D));
  dark.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
  return dark;
}

}  // namespace

class AnswerMarksWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    platform_ = std::make_unique<fpw::testing::FakePlatform>();
    window_ = std::make_unique<fpw::frmMain>(*platform_, FixedTicks);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() {
    QToolTip::hideText();
    window_.reset();
  }

  // Right answers, one wrong in its last bit and one for an unchecked case, pasted with
  // an empty line and lower-case digits: every line is marked, with its own tooltip, and
  // every box holds what it would hold without the marks.
  void MarksEachAnswer() {
    const std::vector<fpw::OperationCase> cases = RollingSend(8, /*generate_mid_cycle=*/2);
    std::vector<Verdict> verdicts;
    std::vector<std::uint32_t> answers;
    for (const fpw::OperationCase& test_case : cases) {
      const auto expected =
          fpw::ExpectedPattern(test_case, fpw::Reading::kWorkbench, fpw::Rounding::kNearEven);
      const bool first_checked = expected && !std::ranges::count(verdicts, Verdict::kFail);
      verdicts.push_back(!expected       ? Verdict::kUnchecked
                         : first_checked ? Verdict::kFail
                                         : Verdict::kPass);
      answers.push_back(!expected ? 0x00000000u : first_checked ? *expected ^ 1u : *expected);
    }
    QVERIFY2(std::ranges::count(verdicts, Verdict::kUnchecked) >= 1, "no unchecked case drawn");
    QVERIFY2(std::ranges::count(verdicts, Verdict::kPass) >= 2, "too few checked cases drawn");
    QString pasted;
    for (std::size_t i = 0; i < answers.size(); ++i) {
      pasted += (i == 3 ? Hex(answers[i]).toLower() : Hex(answers[i])) + u"\n"_s;
      if (i == 1) pasted += u"\n"_s;
    }
    Box<fpw::LongLineEdit>("txtLog_2")->SetPlainText(pasted);
    QGuiApplication::clipboard()->setText(u"on the clipboard"_s);
    const std::map<QString, QString> before = Texts();

    QTest::mouseClick(Box<QPushButton>("cmdMatch"), Qt::LeftButton);

    // Step 1: the texts, byte for byte.
    std::map<QString, QString> expected_texts = before;
    expected_texts[u"txtLog_1"_s] =
        fpw::FromAscii(fpw::WorkbenchState().Match(fpw::View(pasted.replace(u'\n', u"\r\n"_s))))
            .replace(u"\r\n"_s, u"\n"_s);
    QCOMPARE(Texts(), expected_texts);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"on the clipboard"_s);

    // Step 2: one mark per line, in the colour of its verdict.
    auto* decoded = Box<QPlainTextEdit>("txtLog_1");
    QCOMPARE(decoded->toolTip(), QString());
    QCOMPARE(MarkedVerdicts(), verdicts);
    // Besides the colour, an underline tells a wrong answer from an unchecked case.
    std::map<Verdict, QTextCharFormat::UnderlineStyle> underlines;
    const QList<QTextEdit::ExtraSelection> marks = decoded->extraSelections();
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
      underlines[verdicts[i]] = marks[static_cast<qsizetype>(i)].format.underlineStyle();
    }
    QCOMPARE(underlines[Verdict::kPass], QTextCharFormat::NoUnderline);
    QVERIFY(underlines[Verdict::kFail] != QTextCharFormat::NoUnderline);
    QVERIFY(underlines[Verdict::kUnchecked] != QTextCharFormat::NoUnderline);
    QVERIFY(underlines[Verdict::kFail] != underlines[Verdict::kUnchecked]);

    // Step 3: each line's tooltip names its verdict, its case and the pattern received.
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const QString tip = ToolTipOfLine(static_cast<int>(i));
      QVERIFY2(tip.startsWith(u"Line %1: %2\n"_s.arg(i + 1).arg(
                   QLatin1StringView(fpw::VerdictName(verdicts[i])))),
               qPrintable(tip));
      QVERIFY2(tip.contains(u"Case: "_s + fpw::FromAscii(fpw::FormatOperationLine(cases[i]))),
               qPrintable(tip));
      QVERIFY2(tip.contains(u"Received: "_s + Hex(answers[i])), qPrintable(tip));
      if (verdicts[i] == Verdict::kFail) QVERIFY(tip.contains(u"Distance: "_s));
    }
  }

  void NoMarksWithoutAPairing_data() {
    QTest::addColumn<int>("cycles");
    QTest::addColumn<bool>("edit_log");
    QTest::addColumn<int>("extra_answers");
    QTest::addColumn<QString>("reason");
    QTest::newRow("log edited") << 4 << true << 0 << u"edited"_s;
    QTest::newRow("one answer short") << 4 << false << -1 << u"3 answers for 4 logged cases"_s;
    QTest::newRow("one answer more") << 4 << false << 1 << u"5 answers for 4 logged cases"_s;
    QTest::newRow("no Rolling Send") << 0 << false << 2 << u"no Rolling Send"_s;
  }
  void NoMarksWithoutAPairing() {
    QFETCH(int, cycles);
    QFETCH(bool, edit_log);
    QFETCH(int, extra_answers);
    QFETCH(QString, reason);
    if (cycles > 0) RollingSend(cycles);
    if (edit_log) {
      auto* log = Box<QPlainTextEdit>("txtLog_0");
      log->setPlainText(log->toPlainText().replace(u": "_s, u":"_s));
    }
    PasteAnswers(cycles + extra_answers);

    QTest::mouseClick(Box<QPushButton>("cmdMatch"), Qt::LeftButton);

    auto* decoded = Box<QPlainTextEdit>("txtLog_1");
    QCOMPARE(decoded->blockCount(), cycles + extra_answers + 1);
    QVERIFY(decoded->extraSelections().isEmpty());
    QVERIFY2(decoded->toolTip().contains(reason), qPrintable(decoded->toolTip()));
  }

  // An edit of the decoded lines drops the marks; the lower Calculate brings them back;
  // a new Rolling Send replaces the cases they are judged against.
  void MarksFollowEditsAndRuns() {
    RollingSend(3);
    PasteAnswers(3);
    auto* decoded = Box<QPlainTextEdit>("txtLog_1");
    QTest::mouseClick(Box<QPushButton>("cmdMatch"), Qt::LeftButton);
    QCOMPARE(decoded->extraSelections().size(), 3);

    QTest::keyClicks(decoded, u"x"_s);
    QVERIFY(decoded->extraSelections().isEmpty());
    QVERIFY2(decoded->toolTip().contains(u"changed"_s), qPrintable(decoded->toolTip()));

    QTest::mouseClick(Box<QPushButton>("cmdMatch"), Qt::LeftButton);
    QCOMPARE(decoded->extraSelections().size(), 3);
    QCOMPARE(decoded->toolTip(), QString());

    RollingSend(2);
    QTest::mouseClick(Box<QPushButton>("cmdMatch"), Qt::LeftButton);
    QVERIFY(decoded->extraSelections().isEmpty());
    QVERIFY2(decoded->toolTip().contains(u"3 answers for 2 logged cases"_s),
             qPrintable(decoded->toolTip()));
  }

  // On a light and on a dark base the three marks differ from one another and from the
  // base, the text stays readable on each, and a palette change recolours them.
  void MarksStayReadable_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << QApplication::style()->standardPalette();
    QTest::newRow("dark") << DarkPalette();
  }
  void MarksStayReadable() {
    QFETCH(QPalette, palette);
    const QColor base = palette.color(QPalette::Base);
    const QColor pass = fpw::MarkBackground(Verdict::kPass, palette);
    const QColor fail = fpw::MarkBackground(Verdict::kFail, palette);
    const QColor unchecked = fpw::MarkBackground(Verdict::kUnchecked, palette);
    for (const QColor& mark : {pass, fail, unchecked}) {
      QVERIFY2(Contrast(mark, palette.color(QPalette::Text)) >= 4.5, qPrintable(mark.name()));
      QVERIFY2(Distance(mark, base) > 30, qPrintable(mark.name()));
    }
    QVERIFY(Distance(pass, fail) > 30);
    QVERIFY(Distance(fail, unchecked) > 30);
    QVERIFY(Distance(unchecked, pass) > 30);

    RollingSend(3);
    PasteAnswers(3);
    QTest::mouseClick(Box<QPushButton>("cmdMatch"), Qt::LeftButton);
    auto* decoded = Box<QPlainTextEdit>("txtLog_1");
    decoded->setPalette(palette);
    const QList<QTextEdit::ExtraSelection> marks = decoded->extraSelections();
    QCOMPARE(marks.size(), 3);
    for (const QTextEdit::ExtraSelection& mark : marks) {
      const QColor colour = mark.format.background().color();
      QVERIFY2(colour == pass || colour == fail || colour == unchecked, qPrintable(colour.name()));
    }
  }

 private:
  template <typename T>
  T* Box(const char* name) const {
    T* control = window_->findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT(control != nullptr);
    return control;
  }

  // Runs a Rolling Send of `count` cycles on the fake desktop and returns the case that
  // each cycle generated, read from txtString at the cycle's first keystroke. With
  // `generate_mid_cycle` from 1, Generate is clicked after the 5th keystroke of that cycle.
  std::vector<fpw::OperationCase> RollingSend(int count, int generate_mid_cycle = 0) {
    std::vector<fpw::OperationCase> cases;
    const int run_start = platform_->Now();
    for (int k = 0; k < count; ++k) {
      platform_->ScheduleClick(run_start + kStartMs + k * kCycleMs, [this, &cases] {
        const QString line = Box<QLineEdit>("txtString")->text();
        cases.push_back(fpw::ParseCaseLine(line.toStdString()).value());
      });
    }
    if (generate_mid_cycle > 0) {
      platform_->ScheduleClick(run_start + kStartMs + (generate_mid_cycle - 1) * kCycleMs + 450,
                               [this] { Box<QPushButton>("cmdGenerate")->click(); });
    }
    Box<QLineEdit>("txtOps")->setText(u"*/"_s);
    Box<QLineEdit>("txtRollNum")->setText(QString::number(count));
    QTest::mouseClick(Box<QPushButton>("cmdSendKeysRolling"), Qt::LeftButton);
    return cases;
  }

  // `count` answers of 3F800000, one per line.
  void PasteAnswers(int count) {
    QString pasted;
    for (int i = 0; i < count; ++i) pasted += u"3F800000\n"_s;
    Box<fpw::LongLineEdit>("txtLog_2")->SetPlainText(pasted);
  }

  // The text of every box and of the operator list, by object name.
  std::map<QString, QString> Texts() const {
    std::map<QString, QString> texts;
    for (auto* box : window_->findChildren<QLineEdit*>()) texts[box->objectName()] = box->text();
    for (auto* log : window_->findChildren<QPlainTextEdit*>()) {
      texts[log->objectName()] = log->toPlainText();
    }
    texts[u"txtLog_2"_s] = Box<fpw::LongLineEdit>("txtLog_2")->PlainText();
    texts[u"cboOp"_s] = Box<QComboBox>("cboOp")->currentText();
    return texts;
  }

  // The verdict of each mark on txtLog(1), in line order, told by its colour.
  std::vector<Verdict> MarkedVerdicts() const {
    auto* decoded = Box<QPlainTextEdit>("txtLog_1");
    std::vector<Verdict> verdicts;
    int line = 0;
    for (const QTextEdit::ExtraSelection& mark : decoded->extraSelections()) {
      if (mark.cursor.document()->findBlock(mark.cursor.selectionStart()).blockNumber() != line++) {
        return {};
      }
      const QColor colour = mark.format.background().color();
      for (Verdict verdict : {Verdict::kPass, Verdict::kFail, Verdict::kUnchecked}) {
        if (colour == fpw::MarkBackground(verdict, decoded->palette())) verdicts.push_back(verdict);
      }
    }
    return verdicts;
  }

  // The tooltip shown when the mouse rests on line `line` (from 0) of txtLog(1).
  QString ToolTipOfLine(int line) const {
    auto* decoded = Box<QPlainTextEdit>("txtLog_1");
    QWidget* viewport = decoded->viewport();
    const QRect rect =
        decoded->cursorRect(QTextCursor(decoded->document()->findBlockByNumber(line)));
    const QPoint at(viewport->width() / 2, rect.center().y());
    QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    if (!QTest::qWaitFor([] { return QToolTip::isVisible(); })) return {};
    return QToolTip::text();
  }

  std::unique_ptr<fpw::testing::FakePlatform> platform_;
  std::unique_ptr<fpw::frmMain> window_;
};

QTEST_MAIN(AnswerMarksWindowTest)
#include "AnswerMarksWindowTest.moc"
