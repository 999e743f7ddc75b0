// Closing the running program, end to end: the fpu-workbench executable types into an
// xterm that records every byte, and its window is closed the ways a desktop closes a
// window, during a Rolling Send and while idle. The run ends as Stop ends it, with the
// cut line's Enter, and the process exits. A run killed mid-line leaves its line without
// the Enter; the next run ends it first. Run inside run-in-x-session.sh.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/tests/RecordingTerminal.h"
#include "app/tests/X11TestDesktop.h"
#include "keys/KeystrokeDriver.h"

namespace fpw {
namespace {

using namespace Qt::StringLiterals;
using testing::RecordingTerminal;
using testing::X11TestDesktop;

constexpr char kWorkbenchTitle[] = "IEEE 754 floating point generator";
constexpr int kStartTimeoutMs = 10000;
constexpr int kExitTimeoutMs = 5000;
// The centre of Rolling Send in the window's client area, in pixels.
constexpr int kRollingSendX = 128 + 73 / 2;
constexpr int kRollingSendY = 56 + 25 / 2;
// The centre of Send Keys beside Generate.
constexpr int kSendKeysX = 64 + 65 / 2;
constexpr int kSendKeysY = 56 + 25 / 2;

enum class Close { kTaskbar, kTitleBar, kDestroy };

}  // namespace

class WorkbenchCloseTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void closeEndsTheRunThenTheProgram_data();
  void closeEndsTheRunThenTheProgram();
  void killedMidLineTheNextRunEndsTheLineFirst();

 private:
  // Starts the program and waits until its window is active and drawn.
  bool StartWorkbench(QProcess& workbench);

  X11TestDesktop desktop_;
  QTemporaryDir dir_;
};

void WorkbenchCloseTest::initTestCase() {
  QVERIFY2(desktop_.Connected(), "run inside run-in-x-session.sh");
  QVERIFY(dir_.isValid());
}

bool WorkbenchCloseTest::StartWorkbench(QProcess& workbench) {
  workbench.start(QString::fromUtf8(FPW_WORKBENCH), {});
  if (!QTest::qWaitFor([&] { return desktop_.HasWindow(kWorkbenchTitle); }, kStartTimeoutMs) ||
      !desktop_.Activate(kWorkbenchTitle)) {
    return false;
  }
  QTest::qWait(300);  // drawn and ready for clicks
  return true;
}

void WorkbenchCloseTest::closeEndsTheRunThenTheProgram_data() {
  QTest::addColumn<Close>("how");
  QTest::addColumn<int>("close_at_ms");  // after the click on Rolling Send; -1: no run
  QTest::addColumn<int>("lines");        // whole lines typed before the cut one
  // Cycle 1 types from about 550 ms to 2250 ms; its pause lasts until about 3250 ms.
  QTest::newRow("taskbar close mid-line") << Close::kTaskbar << 1200 << 0;
  QTest::newRow("taskbar close in the pause") << Close::kTaskbar << 2700 << 1;
  QTest::newRow("title bar close mid-line") << Close::kTitleBar << 1400 << 0;
  QTest::newRow("title bar close in the pause") << Close::kTitleBar << 2700 << 1;
  QTest::newRow("destroyed mid-line") << Close::kDestroy << 1200 << 0;
  QTest::newRow("destroyed in the pause") << Close::kDestroy << 2700 << 1;
  QTest::newRow("destroyed while idle") << Close::kDestroy << -1 << 0;
}

void WorkbenchCloseTest::closeEndsTheRunThenTheProgram() {
  QFETCH(Close, how);
  QFETCH(int, close_at_ms);
  QFETCH(int, lines);
  const QString record = dir_.filePath(u"%1.bin"_s.arg(QTest::currentDataTag()));
  RecordingTerminal terminal(QString::fromLatin1(kTerminalWindowTitle), record);
  QVERIFY(QTest::qWaitFor([&] { return terminal.Ready(desktop_); }, kStartTimeoutMs));
  QProcess workbench;
  QVERIFY(StartWorkbench(workbench));

  if (close_at_ms >= 0) {
    const auto [x, y] = desktop_.Origin(kWorkbenchTitle);
    desktop_.Click(x + kRollingSendX, y + kRollingSendY);
    QTest::qWait(close_at_ms);
  }
  switch (how) {
    case Close::kTaskbar:
      QVERIFY(desktop_.RequestClose(kWorkbenchTitle));
      break;
    case Close::kTitleBar:
      QVERIFY(desktop_.SendDeleteWindow(kWorkbenchTitle));
      break;
    case Close::kDestroy:
      QVERIFY(desktop_.Destroy(kWorkbenchTitle));
      break;
  }

  QVERIFY2(workbench.waitForFinished(kExitTimeoutMs), "the program goes on after the close");
  QCOMPARE(workbench.exitStatus(), QProcess::NormalExit);
  QCOMPARE(workbench.exitCode(), 0);
  const QByteArray bytes = terminal.Bytes();
  if (close_at_ms < 0) {
    QCOMPARE(bytes, QByteArray());
    return;
  }
  // Whole lines, then the line cut short: each with its Enter, nothing after.
  QVERIFY2(bytes.endsWith('\r'), bytes.constData());
  const QList<QByteArray> typed = bytes.chopped(1).split('\r');
  QCOMPARE(typed.size(), lines + 1);
  for (int k = 0; k < lines; ++k) QCOMPARE(typed[k].size(), 17);
  QVERIFY2(!typed.last().isEmpty() && typed.last().size() < 17, typed.last().constData());
  QVERIFY2(workbench.readAllStandardError().contains("typing stopped: the window was closed"),
           "the reason is on stderr");
}

// Killed mid-line (as when a tool cuts its X connection), the program cannot end the
// line; the terminal keeps it open. The next run's first command ends it with Enter
// before its own case, so that the case is not glued to it.
void WorkbenchCloseTest::killedMidLineTheNextRunEndsTheLineFirst() {
  const QString record = dir_.filePath(u"killed.bin"_s);
  RecordingTerminal terminal(QString::fromLatin1(kTerminalWindowTitle), record);
  QVERIFY(QTest::qWaitFor([&] { return terminal.Ready(desktop_); }, kStartTimeoutMs));
  {
    QProcess first;
    QVERIFY(StartWorkbench(first));
    const auto [x, y] = desktop_.Origin(kWorkbenchTitle);
    desktop_.Click(x + kRollingSendX, y + kRollingSendY);
    QTest::qWait(1200);
    first.kill();
    QVERIFY(first.waitForFinished(kExitTimeoutMs));
  }
  const QByteArray cut = terminal.Bytes();
  QVERIFY2(!cut.isEmpty() && cut.size() < 17 && !cut.contains('\r'), cut.constData());

  QProcess second;
  QVERIFY(StartWorkbench(second));
  const auto [x, y] = desktop_.Origin(kWorkbenchTitle);
  desktop_.Click(x + kSendKeysX, y + kSendKeysY);

  QTRY_COMPARE_WITH_TIMEOUT(terminal.Bytes().count('\r'), 2, kStartTimeoutMs);
  const QList<QByteArray> lines = terminal.Bytes().split('\r');
  QCOMPARE(lines.size(), 3);
  QCOMPARE(lines[0], cut);
  QCOMPARE(lines[1].size(), 17);
  QCOMPARE(lines[2], QByteArray());
  QVERIFY(desktop_.RequestClose(kWorkbenchTitle));
  QVERIFY(second.waitForFinished(kExitTimeoutMs));
}

}  // namespace fpw

QTEST_MAIN(fpw::WorkbenchCloseTest)
#include "WorkbenchCloseTest.moc"
