// The typing commands against what the user and other programs do while they type: real
// clicks into the workbench, Stop in a pause, a new window, a renamed terminal, a terminal
// replaced in a pause, held modifier keys and a double click, all through the X server while the
// workbench types into an xterm that records every byte. Racing cases repeat often enough to show a
// fault that strikes once in thirty tries. Run inside run-in-x-session.sh.
//
// The click stream can be run long by hand, for example 100 cycles with a click every
// half second:
//   scripts/long-click-stream.sh

#include <X11/keysym.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "app/tests/Background.h"
#include "app/tests/RecordingTerminal.h"
#include "app/tests/X11TestDesktop.h"
#include "keys/KeystrokeDriver.h"
#include "keys/WaitFor.h"
#include "testing/ReusedIdWindow.h"
#include "workbench/DesktopPlatform.h"
#include "workbench/LongLineEdit.h"
#include "workbench/frmMain.h"

namespace fpw {
namespace {

using namespace Qt::StringLiterals;
using testing::Background;
using testing::RecordingTerminal;
using testing::X11TestDesktop;

const QString kTerminalTitle = QString::fromLatin1(kTerminalWindowTitle);
const QString kWorkbenchTitle = u"IEEE 754 floating point generator"_s;
constexpr int kStartTimeoutMs = 10000;
const QRegularExpression kCaseLine(u"^[0-9A-F]{8}[-+*/][0-9A-F]{8}$"_s);

// Enough tries of a racing case to show, more often than not, a fault that strikes once
// in thirty: 1 - (29/30)^30 = 64 %.
constexpr int kRaceTries = 30;

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Waits, on a thread of its own, until `condition` holds; the typing paces the tests, so
// a generous bound.
template <typename Condition>
bool WaitUntil(Condition condition) {
  return WaitFor(condition, std::chrono::milliseconds(kStartTimeoutMs));
}

int EnvOr(const char* name, int fallback) {
  bool ok = false;
  const int value = qEnvironmentVariableIntValue(name, &ok);
  return ok ? value : fallback;
}

}  // namespace

class TypingRacesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void clickStreamDeliversWholeLines();
  void stopInAPauseTypesOneCharacterAndEnter_data();
  void stopInAPauseTypesOneCharacterAndEnter();
  void newWindowGetsNoKey();
  void renamedTerminalEndsTheRun();
  void terminalReplacedInThePauseGetsNoKey_data();
  void terminalReplacedInThePauseGetsNoKey();
  void failureInThePauseLogsOnlyWhatWasTyped_data();
  void failureInThePauseLogsOnlyWhatWasTyped();
  void heldModifiersNeverChangeWhatIsTyped_data();
  void heldModifiersNeverChangeWhatIsTyped();
  void doubleClickOnRollingSendRunsOnce();

 private:
  RecordingTerminal* StartTerminal();
  bool FocusWorkbench() { return desktop_.Activate(kWorkbenchTitle.toStdString()); }
  template <typename T = QWidget>
  T* Control(const char* name) const {
    return window_->findChild<T*>(QLatin1StringView(name));
  }
  QPoint Centre(const char* name) const {
    const QWidget* control = Control(name);
    return control->mapToGlobal(control->rect().center());
  }
  QStringList LogLines() const;
  void RollingSend(int count);

  X11TestDesktop desktop_;
  QTemporaryDir dir_;
  std::unique_ptr<DesktopPlatform> platform_;
  std::unique_ptr<frmMain> window_;
  std::unique_ptr<RecordingTerminal> terminal_;
  int terminals_started_ = 0;
};

void TypingRacesTest::initTestCase() {
  QVERIFY2(desktop_.Connected(), "run inside run-in-x-session.sh");
  QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
  QVERIFY(dir_.isValid());
}

void TypingRacesTest::init() {
  platform_ = std::make_unique<DesktopPlatform>();
  window_ = std::make_unique<frmMain>(*platform_);
  window_->move(0, 300);
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  QVERIFY(StartTerminal() != nullptr);
}

void TypingRacesTest::cleanup() {
  terminal_.reset();
  window_.reset();
  platform_.reset();
}

RecordingTerminal* TypingRacesTest::StartTerminal() {
  const QString record = dir_.filePath(u"record-%1.bin"_s.arg(++terminals_started_));
  terminal_ = std::make_unique<RecordingTerminal>(kTerminalTitle, record);
  return QTest::qWaitFor([&] { return terminal_->Ready(desktop_); }, kStartTimeoutMs)
             ? terminal_.get()
             : nullptr;
}

QStringList TypingRacesTest::LogLines() const {
  QStringList lines = QString::fromStdU16String(window_->Text(Box::kLog0)).split(u"\r\n"_s);
  lines.removeLast();  // what follows the last line break
  return lines;
}

void TypingRacesTest::RollingSend(int count) {
  Control<QLineEdit>("txtRollNum")->setText(QString::number(count));
  QTest::mouseClick(Control<QPushButton>("cmdSendKeysRolling"), Qt::LeftButton);
}

// Real clicks into the window's boxes, its drop-down list and Generate, at random
// moments while Rolling Send types: the terminal gets only whole lines, each the case of
// its log line, and no box gets a keystroke.
void TypingRacesTest::clickStreamDeliversWholeLines() {
  const int cycles = EnvOr("FPW_CLICK_STREAM_CYCLES", 4);
  const int interval_ms = EnvOr("FPW_CLICK_STREAM_INTERVAL_MS", 150);
  const char* const kUntouched[] = {"txtTurn", "txtTurnOut", "txtParam_0", "txtParam_1",
                                    "txtOps",  "txtRollNum", "txtLog_1",   "txtLog_2"};
  std::vector<QPoint> targets;
  for (const char* name : kUntouched) targets.push_back(Centre(name));
  targets.push_back(Centre("cboOp"));
  targets.push_back(Centre("cmdGenerate"));
  Control<QLineEdit>("txtRollNum")->setText(QString::number(cycles));
  std::map<QString, QString> before;
  const auto text_of = [this](const char* name) {
    const QWidget* control = Control(name);
    if (const auto* box = qobject_cast<const QLineEdit*>(control)) return box->text();
    if (const auto* box = qobject_cast<const fpw::LongLineEdit*>(control)) return box->PlainText();
    return qobject_cast<const QPlainTextEdit*>(control)->toPlainText();
  };
  for (const char* name : kUntouched) before[QString::fromLatin1(name)] = text_of(name);
  QVERIFY(FocusWorkbench());
  const int bells = desktop_.Bells();

  std::atomic<bool> done = false;
  std::atomic<int> clicks = 0;
  QElapsedTimer clock;
  clock.start();
  {
    const Background clicker([&](X11TestDesktop& desktop) {
      std::srand(static_cast<unsigned>(clicks.load()) + 12345u);
      for (std::size_t i = 0; !done; ++i) {
        SleepMs(interval_ms / 2 + std::rand() % (interval_ms + 1));
        if (done) break;
        const QPoint& target = targets[i % targets.size()];
        desktop.Click(target.x(), target.y());
        ++clicks;
      }
    });
    QTest::mouseClick(Control<QPushButton>("cmdSendKeysRolling"), Qt::LeftButton);
    done = true;
  }
  const qint64 elapsed_ms = clock.elapsed();

  QTRY_VERIFY(terminal_->Bytes().count('\r') >= cycles);
  QTest::qWait(200);
  const QByteArray bytes = terminal_->Bytes();
  QVERIFY2(bytes.endsWith('\r'), bytes.right(20).constData());
  const QStringList lines = QString::fromLatin1(bytes.chopped(1)).split(u'\r');
  const QStringList log = LogLines();
  QCOMPARE(lines.size(), cycles);
  QCOMPARE(log.size(), cycles);
  int matching = 0;
  for (int k = 0; k < cycles; ++k) {
    QVERIFY2(kCaseLine.match(lines[k]).hasMatch(), qPrintable(lines[k]));
    QCOMPARE(testing::LogLineOf(lines[k]), log[k]);
    ++matching;
  }
  for (const char* name : kUntouched) {
    QCOMPARE(text_of(name), before[QString::fromLatin1(name)]);
  }
  QVERIFY(QStringList({u"+"_s, u"-"_s, u"*"_s, u"/"_s})
              .contains(Control<QComboBox>("cboOp")->currentText()));
  QCOMPARE(desktop_.Bells() - bells, 0);
  qInfo(
      "click stream: %d cycles in %lld ms with %d clicks (one every %d ms on average): "
      "%d whole lines in order, each matching its log line; nothing landed elsewhere",
      cycles, elapsed_ms, clicks.load(), interval_ms, matching);
}

void TypingRacesTest::stopInAPauseTypesOneCharacterAndEnter_data() {
  QTest::addColumn<int>("tries");
  QTest::addColumn<int>("first_ms");  // the first Stop, after the click on Rolling Send
  QTest::addColumn<int>("last_ms");
  QTest::addColumn<bool>("after_a_cycle");
  // The start pause ends about 550 ms after the click; cycle 1 ends with its Enter at
  // about 2250 ms, and its pause lasts until about 3250 ms.
  QTest::newRow("in the start pause") << kRaceTries << 30 << 450 << false;
  QTest::newRow("in the pause after a cycle") << 10 << 2450 << 3050 << true;
}

// Stop clicked (for real) at moments spread over a pause, when no click is handled: the
// next cycle types one character and its Enter, and nothing else.
void TypingRacesTest::stopInAPauseTypesOneCharacterAndEnter() {
  QFETCH(int, tries);
  QFETCH(int, first_ms);
  QFETCH(int, last_ms);
  QFETCH(bool, after_a_cycle);
  const QPoint stop = Centre("cmdStop");
  Control<QLineEdit>("txtRollNum")->setText(u"3"_s);
  for (int i = 0; i < tries; ++i) {
    QVERIFY(FocusWorkbench());
    const QByteArray earlier = terminal_->Bytes();
    {
      const Background stopper([&](X11TestDesktop& desktop) {
        SleepMs(first_ms + i * (last_ms - first_ms) / tries);
        desktop.Click(stop.x(), stop.y());
      });
      QTest::mouseClick(Control<QPushButton>("cmdSendKeysRolling"), Qt::LeftButton);
    }
    const QStringList log = LogLines();
    QCOMPARE(log.size(), after_a_cycle ? 2 : 1);
    const QByteArray last_line = Control<QLineEdit>("txtString")->text().left(1).toLatin1() + '\r';
    QTRY_VERIFY(terminal_->Bytes().endsWith(last_line));
    QByteArray added = terminal_->Bytes().mid(earlier.size());
    added.chop(last_line.size());
    if (after_a_cycle) {
      QVERIFY2(added.size() == 18 && added.endsWith('\r'), added.constData());
      QCOMPARE(testing::LogLineOf(QString::fromLatin1(added.chopped(1))), log[0]);
    } else {
      QCOMPARE(added, QByteArray());
    }
  }
}

// A new program's window takes the focus at a random moment of the first cycle: no key
// ever reaches it, the run ends with a beep, and the line cut short gets its Enter at
// the start of the next run.
void TypingRacesTest::newWindowGetsNoKey() {
  Control<QLineEdit>("txtRollNum")->setText(u"1"_s);
  bool line_open = false;
  int ended_early = 0;
  for (int i = 0; i < kRaceTries; ++i) {
    QVERIFY(FocusWorkbench());
    const QByteArray earlier = terminal_->Bytes();
    const int bells = desktop_.Bells();
    int keys_in_new_window = -1;
    {
      Background opener([&](X11TestDesktop& desktop) {
        SleepMs(450 + (i * 37) % 1400);
        desktop.OpenWindow("a new program");
      });
      RollingSend(1);
      QTest::qWait(300);
      // The opener is done by now; its window has seen whatever was sent to it.
      keys_in_new_window = opener.Desktop().KeysPressedInOpenWindow();
      opener.Desktop().CloseOpenWindow();
    }
    QCOMPARE(keys_in_new_window, 0);
    const QString line = Control<QLineEdit>("txtString")->text();
    QByteArray added = terminal_->Bytes().mid(earlier.size());
    if (line_open) {
      QVERIFY2(added.startsWith('\r'), added.constData());
      added.remove(0, 1);
    }
    const bool whole = added.endsWith('\r');
    if (whole) added.chop(1);
    QVERIFY2(line.startsWith(QString::fromLatin1(added)), added.constData());
    QCOMPARE(whole, added.size() == line.size());
    QCOMPARE(desktop_.Bells() - bells, whole ? 0 : 1);
    line_open = !whole && !added.isEmpty();
    ended_early += whole ? 0 : 1;
  }
  qInfo("new window: %d of %d runs ended by it, no key reached it", ended_early, kRaceTries);
  QVERIFY(ended_early > 0);
}

// The terminal renamed mid-run (by the user, or by the shell once the program in it has
// ended): not one more key goes to that window.
void TypingRacesTest::renamedTerminalEndsTheRun() {
  QVERIFY(FocusWorkbench());
  const int bells = desktop_.Bells();
  const std::string title = kTerminalTitle.toStdString();
  {
    const Background renamer([&](X11TestDesktop& desktop) {
      SleepMs(1000);
      desktop.Rename(title, "bash");
    });
    RollingSend(3);
  }
  QCOMPARE(desktop_.Bells() - bells, 1);
  QCOMPARE(LogLines().size(), 1);
  const QByteArray bytes = terminal_->Bytes();
  QVERIFY2(!bytes.contains('\r'), bytes.constData());
  QVERIFY2(Control<QLineEdit>("txtString")->text().startsWith(QString::fromLatin1(bytes)),
           bytes.constData());
  QVERIFY(!bytes.isEmpty() && bytes.size() < 17);
}

void TypingRacesTest::terminalReplacedInThePauseGetsNoKey_data() {
  QTest::addColumn<bool>("same_id");
  QTest::newRow("a window made under the same id") << true;
  QTest::newRow("another terminal, with an id of its own") << false;
}

// The terminal goes in the pause after the first cycle's Enter, and another window takes
// its title, under the same X id or under one of its own: the run ends before the next
// key, with the reason in the window, and the new window gets nothing.
void TypingRacesTest::terminalReplacedInThePauseGetsNoKey() {
  QFETCH(bool, same_id);
  const std::string title = kTerminalTitle.toStdString();
  int keys_in_first = -1;
  int keys_in_second = -1;
  if (same_id) {
    terminal_.reset();
    QTRY_VERIFY(!desktop_.HasWindow(title));
    testing::ReusedIdWindow window(title);
    QVERIFY(window.Connected());
    QTRY_VERIFY(desktop_.HasWindow(title));
    QVERIFY(FocusWorkbench());
    {
      const Background replacer([&](X11TestDesktop&) {
        WaitUntil([&] { return window.KeysPressed() >= 18; });
        keys_in_first = window.KeysPressed();
        window.Replace();
      });
      RollingSend(3);
    }
    keys_in_second = window.KeysPressed();
  } else {
    RecordingTerminal other(u"another terminal"_s, dir_.filePath(u"other.bin"_s));
    QTRY_VERIFY_WITH_TIMEOUT(other.Ready(desktop_), kStartTimeoutMs);
    QVERIFY(FocusWorkbench());
    {
      const Background replacer([&](X11TestDesktop& desktop) {
        WaitUntil([&] { return terminal_->Bytes().endsWith('\r'); });
        desktop.Destroy(title);
        WaitUntil([&] { return !desktop.HasWindow(title); });
        desktop.Rename("another terminal", title);
      });
      RollingSend(3);
    }
    QTest::qWait(300);
    keys_in_first = static_cast<int>(terminal_->Bytes().size());
    keys_in_second = static_cast<int>(other.Bytes().size());
  }
  QCOMPARE(keys_in_first, 18);
  QCOMPARE(keys_in_second, 0);
  QCOMPARE(LogLines().size(), 1);
  QVERIFY(QToolTip::isVisible());
  QCOMPARE(QToolTip::text(), u"typing stopped: the terminal window has gone"_s);
}

void TypingRacesTest::failureInThePauseLogsOnlyWhatWasTyped_data() {
  QTest::addColumn<int>("failure");
  QTest::addColumn<QString>("reason");
  QTest::newRow("renamed") << 0 << u"typing stopped: the terminal window was renamed"_s;
  QTest::newRow("a new window takes the focus")
      << 1 << u"typing stopped: another program took the keyboard focus"_s;
  QTest::newRow("Ctrl held for 2.5 s")
      << 2 << u"typing stopped: a modifier key (Shift, Ctrl, Alt) stayed held down"_s;
}

// Something that stops the typing comes in the pause after the first cycle's Enter: the
// terminal has one line and no character of the second, and so the log holds one line,
// the case of the line typed. The reason shows at Rolling Send.
void TypingRacesTest::failureInThePauseLogsOnlyWhatWasTyped() {
  QFETCH(int, failure);
  QFETCH(QString, reason);
  const std::string title = kTerminalTitle.toStdString();
  QVERIFY(FocusWorkbench());
  const int bells = desktop_.Bells();
  {
    const Background disturber([&](X11TestDesktop& desktop) {
      WaitUntil([&] { return terminal_->Bytes().endsWith('\r'); });
      switch (failure) {
        case 0:
          desktop.Rename(title, "bash");
          break;
        case 1:
          desktop.OpenWindow("a new program");
          break;
        default:
          // Past the pause and the 1 s that the next key waits for it to be let go.
          desktop.SetKey(XK_Control_L, true);
          SleepMs(2500);
          desktop.SetKey(XK_Control_L, false);
      }
    });
    RollingSend(3);
  }
  QTest::qWait(300);
  const QByteArray bytes = terminal_->Bytes();
  QCOMPARE(bytes.count('\r'), 1);
  QVERIFY2(bytes.endsWith('\r'), bytes.constData());
  QCOMPARE(LogLines(), QStringList{testing::LogLineOf(QString::fromLatin1(bytes.chopped(1)))});
  QCOMPARE(desktop_.Bells() - bells, 1);
  QVERIFY(QToolTip::isVisible());
  QCOMPARE(QToolTip::text(), reason);
}

void TypingRacesTest::heldModifiersNeverChangeWhatIsTyped_data() {
  QTest::addColumn<unsigned long>("keysym");
  QTest::addColumn<int>("held_ms");
  QTest::addColumn<bool>("whole_line");
  QTest::newRow("Shift tapped: waited for")
      << static_cast<unsigned long>(XK_Shift_L) << 300 << true;
  QTest::newRow("Shift held: the run ends")
      << static_cast<unsigned long>(XK_Shift_L) << 1800 << false;
  QTest::newRow("Ctrl held: the run ends")
      << static_cast<unsigned long>(XK_Control_L) << 1800 << false;
}

// What arrives is exactly the case, or the case cut short with a beep: never a shifted
// character or a control character.
void TypingRacesTest::heldModifiersNeverChangeWhatIsTyped() {
  QFETCH(unsigned long, keysym);
  QFETCH(int, held_ms);
  QFETCH(bool, whole_line);
  QVERIFY(FocusWorkbench());
  const int bells = desktop_.Bells();
  {
    const Background holder([&](X11TestDesktop& desktop) {
      SleepMs(1000);
      desktop.SetKey(keysym, true);
      SleepMs(held_ms);
      desktop.SetKey(keysym, false);
    });
    RollingSend(1);
  }
  const QString line = Control<QLineEdit>("txtString")->text();
  QByteArray bytes = terminal_->Bytes();
  if (whole_line) {
    QTRY_COMPARE(terminal_->Bytes(), line.toLatin1() + '\r');
    QCOMPARE(desktop_.Bells() - bells, 0);
  } else {
    QVERIFY2(!bytes.isEmpty() && line.startsWith(QString::fromLatin1(bytes)) &&
                 bytes.size() < line.size(),
             bytes.constData());
    QCOMPARE(desktop_.Bells() - bells, 1);
  }
}

// A real double click on Rolling Send: the second click comes in during the run and is
// ignored with a beep; one line typed, one line logged.
void TypingRacesTest::doubleClickOnRollingSendRunsOnce() {
  Control<QLineEdit>("txtRollNum")->setText(u"1"_s);
  Control<QPlainTextEdit>("txtLog_0")->setPlainText(u"earlier run"_s);
  QVERIFY(FocusWorkbench());
  const int bells = desktop_.Bells();
  const QPoint rolling = Centre("cmdSendKeysRolling");

  desktop_.DoubleClick(rolling.x(), rolling.y());

  QTRY_VERIFY(terminal_->Bytes().endsWith('\r'));
  QTest::qWait(1500);  // any second run would have started typing by now
  const QString line = Control<QLineEdit>("txtString")->text();
  QCOMPARE(terminal_->Bytes(), line.toLatin1() + '\r');
  QCOMPARE(LogLines(), QStringList{testing::LogLineOf(line)});
  QCOMPARE(desktop_.Bells() - bells, 1);
}

}  // namespace fpw

QTEST_MAIN(fpw::TypingRacesTest)
#include "TypingRacesTest.moc"
