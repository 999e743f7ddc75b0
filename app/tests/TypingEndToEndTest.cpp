// The typing commands end to end: the workbench on the xcb platform with its real
// desktop back end, typing into xterm windows that run the stand-in unit, each of which
// records the lines it receives. Run inside run-in-x-session.sh.

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/RecordingTerminal.h"
#include "app/tests/WarningLog.h"
#include "app/tests/X11TestDesktop.h"
#include "keys/KeystrokeDriver.h"
#include "workbench/DesktopPlatform.h"
#include "workbench/frmMain.h"

namespace fpw {
namespace {

using namespace Qt::StringLiterals;

// Taken from the driver's own constant, so that the test terminal bears the title the typing
// commands look for.
const QString kTerminalTitle = QString::fromLatin1(kTerminalWindowTitle);
const QString kWorkbenchTitle = u"IEEE 754 floating point generator"_s;
constexpr int kStartTimeoutMs = 10000;

// An xterm titled `title` running the stand-in unit, which appends every line it
// receives to a record file. The terminal sits in the top left corner, clear of the
// workbench window.
class Terminal {
 public:
  Terminal(const QString& title, const QString& record_path) : title_(title), record_(record_path) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lines() decodes the record as UTF-8, and the data row with accented and euro characters
    // depends on the terminal sending them in that encoding.
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    process_.setProcessEnvironment(environment);
    process_.start(u"xterm"_s, {u"-u8"_s, u"-geometry"_s, u"80x6+0+0"_s, u"-T"_s, title, u"-e"_s,
                                QString::fromUtf8(FPW_STANDIN_UNIT), u"--record"_s, record_path});
  }
  // Waits for the process to end, so that a terminal of one test is not still running when the
  // next test starts another under the same title.
  ~Terminal() {
    process_.kill();
    process_.waitForFinished();
  }

  const QString& Title() const { return title_; }

  // The window is on the screen and the unit inside it is reading.
  bool Ready(testing::X11TestDesktop& desktop) {
    // The unit opens its record for appending at start, which creates the file before a line has
    // come. The window alone would not tell that the program inside it has started.
    return QFile::exists(record_) && desktop.HasWindow(title_.toStdString());
  }

  // The lines the unit has received so far.
  QStringList Lines() const {
    QFile file(record_);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // "A\nB\n" splits into A, B and an empty string, and the last is dropped. An empty file splits
    // into one empty string, so the result is an empty list. Text without its line feed yet is
    // left out too.
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    lines.removeLast();  // what follows the last line feed
    return lines;
  }

 private:
  QString title_;
  QString record_;
  QProcess process_;
};

}  // namespace

// The X connection and the record folder serve the whole run, while init() and cleanup() give each
// test a new back end, window and set of terminals. A test starts its terminals first and then
// gives the workbench the focus, because a new xterm may have taken it.
class TypingEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void sendKeysUnderGenerateTypesTheGeneratedLine();
  void sendKeysForTheEnteredCaseTypesItAsItStands_data();
  void sendKeysForTheEnteredCaseTypesItAsItStands();
  void rollingSendTypesTheCaseOfEachLogLine();
  void stopEndsTheCycleWithEnter_data();
  void stopEndsTheCycleWithEnter();
  void withoutTheTerminalNothingIsTyped();
  void focusTakenByAnotherWindowEndsTheRun();
  void terminalOutOfReachTellsWhy_data();
  void terminalOutOfReachTellsWhy();

 private:
  // The terminal, once ready, or nullptr when it did not start.
  Terminal* StartTerminal(const QString& title);
  bool FocusWorkbench();
  QPushButton* Button(const char* name) const;
  QLineEdit* Edit(const char* name) const;
  QStringList LogLines() const;

  testing::X11TestDesktop desktop_;
  QTemporaryDir dir_;
  std::unique_ptr<DesktopPlatform> platform_;
  std::unique_ptr<frmMain> window_;
  std::vector<std::unique_ptr<Terminal>> terminals_;
  // Counts on across tests and is not reset in cleanup(). A record name used twice would find the
  // old file, and Ready() would then hold before the new unit runs.
  int terminals_started_ = 0;
};

void TypingEndToEndTest::initTestCase() {
  QVERIFY2(desktop_.Connected(), "run inside run-in-x-session.sh");
  QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
  QVERIFY(dir_.isValid());
}

void TypingEndToEndTest::init() {
  platform_ = std::make_unique<DesktopPlatform>();
  window_ = std::make_unique<frmMain>(*platform_);
  // Below the terminals, which sit six rows high in the top left corner, so that a real click on a
  // button does not land on an xterm.
  window_->move(0, 300);
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

// Runs after a failed test as well. The window goes before the platform because it was built on a
// reference to it, and the locks are released so that a row with Caps Lock or Num Lock on does not
// affect the next.
void TypingEndToEndTest::cleanup() {
  terminals_.clear();
  window_.reset();
  platform_.reset();
  desktop_.SetLocks(false, false);
}

Terminal* TypingEndToEndTest::StartTerminal(const QString& title) {
  const QString record = dir_.filePath(u"terminal-%1.txt"_s.arg(++terminals_started_));
  // Stored before the wait, so that cleanup() also ends a terminal that did not become ready. The
  // vector holds pointers, so the address returned stays valid when a test starts a second
  // terminal.
  Terminal& terminal = *terminals_.emplace_back(std::make_unique<Terminal>(title, record));
  return QTest::qWaitFor([&] { return terminal.Ready(desktop_); }, kStartTimeoutMs) ? &terminal
                                                                                    : nullptr;
}

bool TypingEndToEndTest::FocusWorkbench() {
  return desktop_.Activate(kWorkbenchTitle.toStdString());
}

QPushButton* TypingEndToEndTest::Button(const char* name) const {
  return window_->findChild<QPushButton*>(QLatin1StringView(name));
}

QLineEdit* TypingEndToEndTest::Edit(const char* name) const {
  return window_->findChild<QLineEdit*>(QLatin1StringView(name));
}

QStringList TypingEndToEndTest::LogLines() const {
  // The log ends each line with CR LF, so an empty log splits into one empty string and gives an
  // empty list once that is removed.
  QStringList lines = QString::fromStdU16String(window_->Text(Box::kLog0)).split(u"\r\n"_s);
  lines.removeLast();  // what follows the last line break
  return lines;
}

void TypingEndToEndTest::sendKeysUnderGenerateTypesTheGeneratedLine() {
  Terminal* terminal = StartTerminal(kTerminalTitle);
  QVERIFY(terminal != nullptr);
  QVERIFY(FocusWorkbench());

  QTest::mouseClick(Button("cmdSendKeysGenerate"), Qt::LeftButton);

  const QString line = Edit("txtString")->text();
  QVERIFY(QRegularExpression(u"^[0-9A-F]{8}[-+*/][0-9A-F]{8}$"_s).match(line).hasMatch());
  // The line reaches the record by way of the X server, the xterm and the unit, after the click
  // has returned, hence the retry. The exact list also rules out a second Enter.
  QTRY_COMPARE(terminal->Lines(), QStringList{line});
}

void TypingEndToEndTest::sendKeysForTheEnteredCaseTypesItAsItStands_data() {
  QTest::addColumn<QString>("param0");
  // Index into the operator box: 0 is +, 1 is -, 2 is * and 3 is /.
  QTest::addColumn<int>("op");
  QTest::addColumn<QString>("param1");
  QTest::addColumn<bool>("caps_lock");
  QTest::addColumn<bool>("num_lock");
  QTest::addColumn<QString>("received");

  QTest::newRow("mixed case kept")
      << u"3f80AbCd"_s << 2 << u"1a2B3c4D"_s << false << false << u"3f80AbCd*1a2B3c4D"_s;
  QTest::newRow("plus under Caps Lock")
      << u"ABCDEF12"_s << 0 << u"abcdef34"_s << true << false << u"ABCDEF12+abcdef34"_s;
  QTest::newRow("minus under Num Lock")
      << u"01234567"_s << 1 << u"89abcdef"_s << false << true << u"01234567-89abcdef"_s;
  QTest::newRow("divide under both locks")
      << u"7f7fFFFF"_s << 3 << u"00800000"_s << true << true << u"7f7fFFFF/00800000"_s;
  QTest::newRow("key syntax characters are literal")
      << u"{+}^%~()"_s << 0 << u"12345678"_s << false << false << u"{+}^%~()+12345678"_s;
  // The first operand goes out as its three characters, without padding, and the second is cut
  // from ten characters to eight.
  QTest::newRow("short operand, characters the layout lacks")
      << u"\u00E9\u20AC1"_s << 0 << u"123456789A"_s << true << false << u"\u00E9\u20AC1+12345678"_s;
}

void TypingEndToEndTest::sendKeysForTheEnteredCaseTypesItAsItStands() {
  QFETCH(QString, param0);
  QFETCH(int, op);
  QFETCH(QString, param1);
  QFETCH(bool, caps_lock);
  QFETCH(bool, num_lock);
  QFETCH(QString, received);
  Terminal* terminal = StartTerminal(kTerminalTitle);
  QVERIFY(terminal != nullptr);
  Edit("txtParam_0")->setText(param0);
  Edit("txtParam_1")->setText(param1);
  window_->findChild<QComboBox*>(u"cboOp"_s)->setCurrentIndex(op);
  // Set before the click, so that the run begins with the locks on and still has to produce the
  // case of letters as entered.
  desktop_.SetLocks(caps_lock, num_lock);
  QVERIFY(FocusWorkbench());

  QTest::mouseClick(Button("cmdSendKeysCalculate"), Qt::LeftButton);

  QTRY_COMPARE(terminal->Lines(), QStringList{received});
}

void TypingEndToEndTest::rollingSendTypesTheCaseOfEachLogLine() {
  Terminal* terminal = StartTerminal(kTerminalTitle);
  QVERIFY(terminal != nullptr);
  Edit("txtRollNum")->setText(u"3"_s);
  QVERIFY(FocusWorkbench());

  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(Button("cmdSendKeysRolling"), Qt::LeftButton);
  // The click returns when its handler has finished, so this is the time of the whole run.
  const qint64 elapsed_ms = clock.elapsed();

  QTRY_COMPARE(terminal->Lines().size(), 3);
  const QStringList lines = terminal->Lines();
  const QStringList log = LogLines();
  QCOMPARE(log.size(), 3);
  for (int k = 0; k < 3; ++k) {
    QVERIFY2(QRegularExpression(u"^[0-9A-F]{8}[-+*/][0-9A-F]{8}$"_s).match(lines[k]).hasMatch(),
             qPrintable(lines[k]));
    // The expected text is recomputed from what the terminal received, so a log line about a
    // different case than the typed one fails here.
    QCOMPARE(testing::LogLineOf(lines[k]), log[k]);
  }
  QCOMPARE(lines.last(), Edit("txtString")->text());
  // For information, not checked. A run of 2000 ms would be reported as (2000 - 500) / 3 = 500 ms
  // per cycle.
  qInfo("Rolling Send of 3 cycles: %lld ms, %.1f ms per cycle after the 500 ms start", elapsed_ms,
        (static_cast<double>(elapsed_ms) - 500.0) / 3.0);
}

void TypingEndToEndTest::stopEndsTheCycleWithEnter_data() {
  QTest::addColumn<bool>("through_x_server");
  QTest::newRow("click posted to the button") << false;
  QTest::newRow("real click through the X server") << true;
}

void TypingEndToEndTest::stopEndsTheCycleWithEnter() {
  QFETCH(bool, through_x_server);
  Terminal* terminal = StartTerminal(kTerminalTitle);
  QVERIFY(terminal != nullptr);
  Edit("txtRollNum")->setText(u"3"_s);
  QVERIFY(FocusWorkbench());

  // Fires in the event pump of the first cycle, after about the fifth keystroke.
  QPushButton* stop = Button("cmdStop");
  // The timer is set before the click below, which does not return until the run is over. The
  // lambda therefore runs inside that call, while the locals it refers to are still alive.
  QTimer::singleShot(1000, stop, [&] {
    if (through_x_server) {
      const QPoint centre = stop->mapToGlobal(stop->rect().center());
      // Goes in as pointer input at screen coordinates, so it takes the server's path to the
      // button rather than being handed to the widget directly.
      desktop_.Click(centre.x(), centre.y());
    } else {
      QTest::mouseClick(stop, Qt::LeftButton);
    }
  });
  QTest::mouseClick(Button("cmdSendKeysRolling"), Qt::LeftButton);

  // One line, the beginning of the first cycle's case, ended by Enter; no second cycle.
  QTRY_COMPARE(terminal->Lines().size(), 1);
  const QString line = terminal->Lines().first();
  // A whole case has 8 + 1 + 8 = 17 characters, so a shorter line that is not empty shows that the
  // stop came in the middle of it.
  QVERIFY2(!line.isEmpty() && line.size() < 17, qPrintable(line));
  QVERIFY2(Edit("txtString")->text().startsWith(line), qPrintable(line));
  QCOMPARE(LogLines().size(), 1);
  // Leaves time for a second cycle to show itself before the count is checked again.
  QTest::qWait(300);
  QCOMPARE(terminal->Lines().size(), 1);
}

void TypingEndToEndTest::withoutTheTerminalNothingIsTyped() {
  // Differs from the real title in letter case alone, so a search that ignored case would type
  // into this window.
  const QString decoy_title = u"FPU - hyperterminal"_s;
  Terminal* decoy = StartTerminal(decoy_title);
  QVERIFY(decoy != nullptr);
  QVERIFY(FocusWorkbench());
  // The counter is not reset between tests, so they compare the difference from a value read
  // before the click.
  const int bells = desktop_.Bells();

  QTest::mouseClick(Button("cmdSendKeysGenerate"), Qt::LeftButton);
  QTest::mouseClick(Button("cmdSendKeysCalculate"), Qt::LeftButton);
  QTest::mouseClick(Button("cmdSendKeysRolling"), Qt::LeftButton);

  // One bell for each of the three refused commands.
  QTRY_COMPARE(desktop_.Bells() - bells, 3);
  // Whatever reached the decoy would come out with its own Enter as one line.
  QVERIFY(desktop_.Activate(decoy_title.toStdString()));
  desktop_.PressEnter();
  QTRY_COMPARE(decoy->Lines(), QStringList{QString()});
}

void TypingEndToEndTest::focusTakenByAnotherWindowEndsTheRun() {
  const QString other_title = u"another program"_s;
  Terminal* terminal = StartTerminal(kTerminalTitle);
  QVERIFY(terminal != nullptr);
  // Started before the run, so that the timer below has a ready window to give the focus to.
  Terminal* other = StartTerminal(other_title);
  QVERIFY(other != nullptr);
  Edit("txtRollNum")->setText(u"3"_s);
  QVERIFY(FocusWorkbench());
  const int bells = desktop_.Bells();

  // Another program takes the focus during the first cycle.
  QTimer::singleShot(1000, window_.get(),
                     [&] { QVERIFY(desktop_.Activate(other_title.toStdString())); });
  QTest::mouseClick(Button("cmdSendKeysRolling"), Qt::LeftButton);

  QTRY_COMPARE(desktop_.Bells() - bells, 1);
  // The first cycle had logged its case before the focus was lost, and no further cycle began.
  QCOMPARE(LogLines().size(), 1);
  // Each window's partial line comes out with an Enter pressed here: the terminal has the
  // beginning of the case, the other window nothing.
  QVERIFY(desktop_.Activate(other_title.toStdString()));
  desktop_.PressEnter();
  QTRY_COMPARE(other->Lines(), QStringList{QString()});
  QVERIFY(desktop_.Activate(kTerminalWindowTitle));
  desktop_.PressEnter();
  // The Enter pressed here completes the partial line. If the run had ended it with an Enter of
  // its own, there would be two lines.
  QTRY_COMPARE(terminal->Lines().size(), 1);
  const QString line = terminal->Lines().first();
  QVERIFY2(!line.isEmpty() && line.size() < 17, qPrintable(line));
  QVERIFY2(Edit("txtString")->text().startsWith(line), qPrintable(line));
}

void TypingEndToEndTest::terminalOutOfReachTellsWhy_data() {
  QTest::addColumn<bool>("other_desktop");
  QTest::addColumn<QString>("reason");
  QTest::newRow("on another desktop")
      << true << u"nothing typed: the terminal window is on another desktop"_s;
  QTest::newRow("behind a modal dialog")
      << false << u"nothing typed: the terminal window is behind a modal dialog of its own"_s;
}

// The terminal exists but the keys cannot reach it: nothing is typed, the desktop shown
// stays the workbench's, and the reason names the cause, in the window and on stderr.
void TypingEndToEndTest::terminalOutOfReachTellsWhy() {
  QFETCH(bool, other_desktop);
  QFETCH(QString, reason);
  const std::string title = kTerminalTitle.toStdString();
  Terminal* terminal = StartTerminal(kTerminalTitle);
  QVERIFY(terminal != nullptr);
  if (other_desktop) {
    QVERIFY(desktop_.MoveToSecondDesktop(title));
  } else {
    desktop_.OpenWindow("Really quit?", title);
    // The dialog must be on the screen before the click, or the terminal would still be within
    // reach.
    QTRY_VERIFY(desktop_.HasWindow("Really quit?"));
  }
  QVERIFY(FocusWorkbench());
  const int bells = desktop_.Bells();
  // Created just before the click, because the comparison below expects the one warning of this
  // command and nothing else.
  const testing::WarningLog warnings;

  QTest::mouseClick(Button("cmdSendKeysGenerate"), Qt::LeftButton);

  // Checked straight after the click, before anything waits on the event loop, as a tooltip can
  // vanish once events are handled.
  QVERIFY(QToolTip::isVisible());
  QCOMPARE(QToolTip::text(), reason);
  QCOMPARE(warnings.Lines(), QStringList{u"fpu-workbench: "_s + reason});
  QTRY_COMPARE(desktop_.Bells() - bells, 1);
  // The command must not switch desktops to get at the terminal.
  QCOMPARE(desktop_.CurrentDesktop(), 0);
  // Applies to the dialog row, where keys could have gone to the dialog instead; in the other row
  // no window was opened and the count is 0 as well.
  QCOMPARE(desktop_.KeysPressedInOpenWindow(), 0);
  desktop_.CloseOpenWindow();
  // A retrying comparison would pass at once on an empty list, so a fixed pause gives a late line
  // the time to arrive.
  QTest::qWait(300);
  QCOMPARE(terminal->Lines(), QStringList{});
}

}  // namespace fpw

// Supplies main() with the QApplication that the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(fpw::TypingEndToEndTest)
#include "TypingEndToEndTest.moc"
