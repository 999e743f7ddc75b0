// Which window the keys go to when windows, workbenches and other programs come and go:
// a killed workbench's open line ends only in the window that held it, not in a new window
// under its id; a second workbench keeps out of a terminal the first one types into; a
// hotkey program's grabs get no key; notes of several workbenches keep apart in one runtime
// folder; an unwritable one is told; and a run stopped mid-line says why. What each window
// received is read from it. Run inside run-in-x-session.sh.

// Xlib goes after Qt, whose headers its macros would break.
// clang-format off
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>
// clang-format on

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/Background.h"
#include "app/tests/RecordingTerminal.h"
#include "app/tests/WarningLog.h"
#include "app/tests/X11TestDesktop.h"
#include "keys/KeystrokeDriver.h"
#include "keys/WaitFor.h"
#include "testing/HotkeyGrabber.h"
#include "testing/ReusedIdWindow.h"
#include "workbench/DesktopPlatform.h"
#include "workbench/frmMain.h"

namespace fpw {
namespace {

using namespace Qt::StringLiterals;
using testing::Background;
using testing::RecordingTerminal;
using testing::X11TestDesktop;

const std::string kTitle = kTerminalWindowTitle;
constexpr int kStartTimeoutMs = 10000;

template <typename Condition>
bool WaitUntil(Condition condition) {
  return WaitFor(condition, std::chrono::milliseconds(kStartTimeoutMs));
}

// One workbench: its desktop back end (with a connection of its own to the X server, and
// a liveness of its own) and its window. Destroying it is, to the X server and to the
// notes, what killing the program is: its connection closes, marks and notes stay.
class Workbench {
 public:
  Workbench() : window_(platform_) {
    window_.move(0, 300);
    window_.show();
  }

  // Brings the window to the front, as the user's click would, and clicks `button`.
  // Another workbench of this test process keeps it from the front while it types: the
  // click then comes in without the focus.
  void Click(const char* button, bool to_front = true) {
    if (to_front) {
      window_.activateWindow();
      QTRY_VERIFY(window_.isActiveWindow());
    }
    QTest::mouseClick(window_.findChild<QPushButton*>(QLatin1StringView(button)), Qt::LeftButton);
  }
  QString Line() const { return window_.findChild<QLineEdit*>(u"txtString"_s)->text(); }
  frmMain& Window() { return window_; }

 private:
  DesktopPlatform platform_;
  frmMain window_;
};

// Renames the terminal once `typed` says its line is under way, which stops the run
// mid-line, and gives the title back; the line stays open and noted.
template <typename Typed>
void StopMidLine(Workbench& workbench, const std::string& title, Typed typed) {
  {
    const Background renamer([&](X11TestDesktop& desktop) {
      WaitUntil([&] { return typed() >= 5; });
      desktop.Rename(title, "bash");
    });
    workbench.Click("cmdSendKeysGenerate");
  }
  X11TestDesktop desktop;
  QVERIFY(desktop.Rename("bash", title));
}

// The texts the failure tip showed while it lived, each once, sampled every 20 ms: a tip
// goes as soon as a window of the program is activated.
class TipsSeen {
 public:
  TipsSeen() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (QToolTip::isVisible() && !tips_.contains(QToolTip::text())) tips_ << QToolTip::text();
    });
    timer_.start(20);
  }
  QStringList Take() {
    QTest::qWait(50);
    return std::exchange(tips_, {});
  }

 private:
  QTimer timer_;
  QStringList tips_;
};

// Sets an environment variable while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value) : name_(name), saved_(qgetenv(name)) {
    qputenv(name, value);
  }
  ~ScopedEnv() { qputenv(name_, saved_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  QByteArray saved_;
};

}  // namespace

class TypingIdentityTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanup();

  void onlyTheWindowThatHeldTheLineGetsItsEnter_data();
  void onlyTheWindowThatHeldTheLineGetsItsEnter();
  void theSameWorkbenchSendsAReplacedWindowNoEnter();
  void anOpenLineNotedLongAgoIsToldNotEnded();
  void aSecondWorkbenchKeepsOutUntilTheFirstHasGone();
  void notesOfWorkbenchesSharingARuntimeFolderKeepApart();
  void anUnwritableRuntimeFolderIsToldOnce();
  void aHotkeyProgramGetsNoKey_data();
  void aHotkeyProgramGetsNoKey();
  void aTerminalMovedToAnotherDesktopMidLineSaysSo();

 private:
  RecordingTerminal* StartTerminal(const QString& title);

  X11TestDesktop desktop_;
  QTemporaryDir dir_;
  std::vector<std::unique_ptr<RecordingTerminal>> terminals_;
};

void TypingIdentityTest::initTestCase() {
  QVERIFY2(desktop_.Connected(), "run inside run-in-x-session.sh");
  QVERIFY(dir_.isValid());
}

void TypingIdentityTest::cleanup() { terminals_.clear(); }

RecordingTerminal* TypingIdentityTest::StartTerminal(const QString& title) {
  const QString record = dir_.filePath(u"record-%1.bin"_s.arg(terminals_.size()));
  RecordingTerminal& terminal =
      *terminals_.emplace_back(std::make_unique<RecordingTerminal>(title, record));
  return QTest::qWaitFor([&] { return terminal.Ready(desktop_); }, kStartTimeoutMs) ? &terminal
                                                                                    : nullptr;
}

void TypingIdentityTest::onlyTheWindowThatHeldTheLineGetsItsEnter_data() {
  QTest::addColumn<bool>("replaced");
  QTest::addColumn<uint>("pid");
  QTest::newRow("the same window") << false << 0u;
  QTest::newRow("a new window under the id, without _NET_WM_PID") << true << 0u;
  QTest::newRow("a new window under the id and _NET_WM_PID") << true << 4242u;
}

// A workbench killed mid-line: the next one ends that line with Enter if the window that
// holds it is still there, and sends a window that has since taken its id, its title and
// its process id nothing but its own line.
void TypingIdentityTest::onlyTheWindowThatHeldTheLineGetsItsEnter() {
  QFETCH(bool, replaced);
  QFETCH(uint, pid);
  testing::ReusedIdWindow terminal(kTitle, pid);
  QVERIFY(terminal.Connected());
  QTRY_VERIFY(desktop_.HasWindow(kTitle));
  int typed = 0;
  {
    Workbench killed;
    StopMidLine(killed, kTitle, [&] { return terminal.KeysPressed(); });
    typed = terminal.KeysPressed();
    QVERIFY2(typed >= 5 && typed < 17, qPrintable(QString::number(typed)));
  }
  if (replaced) {
    terminal.Replace();  // its key count starts again from 0
    QTRY_VERIFY(desktop_.HasWindow(kTitle));
    typed = 0;
  }
  Workbench next;
  TipsSeen tips;
  next.Click("cmdSendKeysGenerate");
  QCOMPARE(tips.Take(), QStringList());
  // The line's 17 keys and its Enter, after the Enter owed to the line left open.
  QCOMPARE(terminal.KeysPressed(), typed + (replaced ? 0 : 1) + 18);
}

// The terminal replaced under its id mid-line ends the run ("has gone"); the same
// workbench's next command sends the new window its line, without an Enter before it.
void TypingIdentityTest::theSameWorkbenchSendsAReplacedWindowNoEnter() {
  testing::ReusedIdWindow terminal(kTitle);
  QVERIFY(terminal.Connected());
  QTRY_VERIFY(desktop_.HasWindow(kTitle));
  Workbench workbench;
  TipsSeen tips;
  {
    const Background replacer([&](X11TestDesktop&) {
      WaitUntil([&] { return terminal.KeysPressed() >= 5; });
      terminal.Replace();
    });
    workbench.Click("cmdSendKeysGenerate");
  }
  QCOMPARE(tips.Take(), QStringList{u"typing stopped: the terminal window has gone"_s});
  QTRY_VERIFY(desktop_.HasWindow(kTitle));
  workbench.Click("cmdSendKeysGenerate");
  QCOMPARE(tips.Take(), QStringList());
  QCOMPARE(terminal.KeysPressed(), 18);
}

// A note of an open line older than the bound: the next command types nothing and says
// so, and the one after types its line alone.
void TypingIdentityTest::anOpenLineNotedLongAgoIsToldNotEnded() {
  testing::ReusedIdWindow terminal(kTitle);
  QVERIFY(terminal.Connected());
  QTRY_VERIFY(desktop_.HasWindow(kTitle));
  {
    Workbench killed;
    StopMidLine(killed, kTitle, [&] { return terminal.KeysPressed(); });
  }
  const int typed = terminal.KeysPressed();
  // Three days back: the note's last line is when it was written. Its name ends with the
  // window's id.
  const QDir runtime(qEnvironmentVariable("XDG_RUNTIME_DIR"));
  const QStringList notes = runtime.entryList(
      {u"fpu-workbench-open-line-*%20"_s + QString::number(terminal.Id())}, QDir::Files);
  QCOMPARE(notes.size(), 1);
  QFile note(runtime.filePath(notes[0]));
  QVERIFY(note.open(QIODevice::ReadOnly));
  QList<QByteArray> lines = note.readAll().split('\n');
  note.close();
  QCOMPARE(lines.size(), 5);
  lines[3] = QByteArray::number(QDateTime::currentSecsSinceEpoch() - 3 * 24 * 3600);
  QVERIFY(note.open(QIODevice::WriteOnly | QIODevice::Truncate));
  note.write(lines.join('\n'));
  note.close();

  Workbench next;
  TipsSeen tips;
  next.Click("cmdSendKeysGenerate");
  QCOMPARE(
      tips.Take(),
      QStringList{QString::fromStdString(DescribeTypingFailure(TypingFailure::kOpenLineTooOld))});
  QCOMPARE(terminal.KeysPressed(), typed);
  next.Click("cmdSendKeysGenerate");
  QCOMPARE(terminal.KeysPressed(), typed + 18);
}

// Two workbenches and one terminal: while the first types there, or holds a line open
// there, the second types nothing and says why; once the first has gone, the second
// takes the terminal over and ends the first one's line.
void TypingIdentityTest::aSecondWorkbenchKeepsOutUntilTheFirstHasGone() {
  RecordingTerminal* terminal = StartTerminal(QString::fromStdString(kTitle));
  QVERIFY(terminal != nullptr);
  const QString refused = u"nothing typed: another workbench is typing into the terminal window"_s;
  auto first = std::make_unique<Workbench>();
  Workbench second;
  TipsSeen tips;
  // The second is clicked in the middle of the first one's line, which Rolling Send types
  // handling events between its keys.
  QTimer::singleShot(1200, &second.Window(),
                     [&] { second.Click("cmdSendKeysGenerate", /*to_front=*/false); });
  first->Window().findChild<QLineEdit*>(u"txtRollNum"_s)->setText(u"1"_s);
  first->Click("cmdSendKeysRolling");
  QTRY_VERIFY(terminal->Bytes().endsWith('\r'));
  QCOMPARE(terminal->Bytes(), first->Line().toLatin1() + '\r');
  QCOMPARE(tips.Take(), QStringList{refused});

  StopMidLine(*first, kTitle, [&] { return terminal->Bytes().size() - 18; });
  tips.Take();
  const QByteArray before = terminal->Bytes();
  second.Click("cmdSendKeysGenerate");
  QCOMPARE(tips.Take(), QStringList{refused});
  QCOMPARE(terminal->Bytes(), before);

  first.reset();
  second.Click("cmdSendKeysGenerate");
  QTRY_COMPARE(terminal->Bytes(), before + '\r' + second.Line().toLatin1() + '\r');
}

// Two workbenches, each killed mid-line in a terminal of its own, leave two notes in the
// runtime folder they share; each line gets its Enter, in its own terminal, also from a
// workbench that names the display with its screen.
void TypingIdentityTest::notesOfWorkbenchesSharingARuntimeFolderKeepApart() {
  RecordingTerminal* one = StartTerminal(u"one"_s);
  RecordingTerminal* two = StartTerminal(u"two"_s);
  QVERIFY(one != nullptr && two != nullptr);
  const auto type_cut_short = [&](const std::string& name, RecordingTerminal& terminal) {
    QVERIFY(desktop_.Rename(name, kTitle));
    Workbench killed;
    StopMidLine(killed, kTitle, [&] { return terminal.Bytes().size(); });
    QVERIFY(!terminal.Bytes().contains('\r'));
    QVERIFY(desktop_.Rename(kTitle, name));
  };
  type_cut_short("one", *one);
  type_cut_short("two", *two);
  const ScopedEnv display("DISPLAY", qgetenv("DISPLAY") + ".0");
  for (RecordingTerminal* terminal : {two, one}) {
    const std::string name = terminal == one ? "one" : "two";
    QVERIFY(desktop_.Rename(name, kTitle));
    const QByteArray before = terminal->Bytes();
    Workbench next;
    next.Click("cmdSendKeysGenerate");
    QTRY_COMPARE(terminal->Bytes(), before + '\r' + next.Line().toLatin1() + '\r');
    QVERIFY(desktop_.Rename(kTitle, name));
  }
}

// A runtime folder the workbench cannot write to: the typing goes on, and the user is
// told once, in the window and on stderr, that a crash would leave a line without Enter.
void TypingIdentityTest::anUnwritableRuntimeFolderIsToldOnce() {
  RecordingTerminal* terminal = StartTerminal(QString::fromStdString(kTitle));
  QVERIFY(terminal != nullptr);
  QTemporaryDir folder;
  QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
  // The superuser writes to any folder whose permissions alone forbid it; no one writes to
  // the kernel's objects.
  const QString unwritable =
      access(qPrintable(folder.path()), W_OK) == 0 ? u"/sys"_s : folder.path();
  const ScopedEnv runtime("XDG_RUNTIME_DIR", unwritable.toLocal8Bit());
  const testing::WarningLog warnings;
  TipsSeen tips;
  Workbench workbench;
  workbench.Click("cmdSendKeysGenerate");
  workbench.Click("cmdSendKeysGenerate");
  QTRY_COMPARE(terminal->Bytes().count('\r'), 2);
  const QString warning =
      QString::fromStdString(DescribeTypingFailure(TypingFailure::kNoteNotWritten));
  QCOMPARE(tips.Take(), QStringList{warning});
  QCOMPARE(warnings.Lines().size(), 1);
  QVERIFY2(warnings.Lines()[0].startsWith(u"fpu-workbench: "_s + warning + u" (cannot write "_s +
                                          unwritable),
           qPrintable(warnings.Lines()[0]));
  QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TypingIdentityTest::aHotkeyProgramGetsNoKey_data() {
  QTest::addColumn<bool>("letters");
  QTest::newRow("0 to 9, with and without the locks") << false;
  QTest::newRow("Shift+A to Shift+F and Enter") << true;
}

// A hotkey program with passive grabs on keys of the line: no key reaches it or the
// terminal, and the reason names the first grabbed key of the line.
void TypingIdentityTest::aHotkeyProgramGetsNoKey() {
  QFETCH(bool, letters);
  RecordingTerminal* terminal = StartTerminal(QString::fromStdString(kTitle));
  QVERIFY(terminal != nullptr);
  Display* display = XOpenDisplay(nullptr);
  QVERIFY(display != nullptr);
  const std::uint16_t num_lock = Mod2Mask;
  const std::vector<std::uint16_t> locks = {0, LockMask, num_lock, LockMask | num_lock};
  testing::HotkeyGrabber grabber;
  const auto grab = [&](KeySym symbol, std::uint16_t mods) {
    std::vector<std::uint16_t> states;
    for (std::uint16_t lock : locks) states.push_back(mods | lock);
    return grabber.Grab(static_cast<std::uint8_t>(XKeysymToKeycode(display, symbol)), states);
  };
  if (letters) {
    for (KeySym symbol = XK_a; symbol <= XK_f; ++symbol) QVERIFY(grab(symbol, ShiftMask));
    QVERIFY(grab(XK_Return, 0));
  } else {
    for (KeySym symbol = XK_0; symbol <= XK_9; ++symbol) QVERIFY(grab(symbol, 0));
  }
  XCloseDisplay(display);
  Workbench workbench;
  TipsSeen tips;
  workbench.Click("cmdSendKeysGenerate");

  QString key = u"Enter"_s;
  for (const QChar c : workbench.Line()) {
    if (!letters && c.isDigit()) {
      key = c;
      break;
    }
    if (letters && c >= u'A' && c <= u'F') {
      key = u"Shift+"_s + c;
      break;
    }
  }
  QCOMPARE(tips.Take(), QStringList{u"nothing typed: another program has a hotkey on "_s + key});
  QTest::qWait(300);
  QCOMPARE(grabber.KeysTaken(), 0);
  QCOMPARE(terminal->Bytes(), QByteArray());
}

// The terminal moved to another desktop mid-line: the run stops, and says so.
void TypingIdentityTest::aTerminalMovedToAnotherDesktopMidLineSaysSo() {
  RecordingTerminal* terminal = StartTerminal(QString::fromStdString(kTitle));
  QVERIFY(terminal != nullptr);
  Workbench workbench;
  TipsSeen tips;
  {
    const Background mover([&](X11TestDesktop& desktop) {
      WaitUntil([&] { return terminal->Bytes().size() >= 5; });
      desktop.MoveToSecondDesktop(kTitle);
    });
    workbench.Click("cmdSendKeysGenerate");
  }
  QCOMPARE(tips.Take(),
           QStringList{u"typing stopped: the terminal window is no longer on the desktop shown"_s});
  const QByteArray bytes = terminal->Bytes();
  QVERIFY2(bytes.size() >= 5 && bytes.size() < 17 && !bytes.contains('\r'), bytes.constData());
}

}  // namespace fpw

QTEST_MAIN(fpw::TypingIdentityTest)
#include "TypingIdentityTest.moc"
