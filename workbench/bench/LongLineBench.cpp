// How responsive the window stays with one pasted line of 5 MB in the tall box while the
// user works in it: the cursor blinks there, keys move it to either end of the line and
// type, the view scrolls along the line. The window's own event loop measures it: a timer
// due every 10 ms notes how late it runs, and a stall is a wait of more than 100 ms. Each
// benchmark pastes the line, leaves the cursor in the box for 2 s (idle), then works in
// the box for 4 s (a step every 400 ms), in the window's box or in the toolkit's
// plain-text box put in its place, under other layout settings:
//   AsBuilt            the window's box, which lays out only the columns in view
//   AsBuiltWide        the window's box, with a two-cell letter every 100 characters of
//                      the line, whose columns are counted from checkpoints
//   PlainText          the toolkit's box as the logs have it: no wrap, fixed pitch, no
//                      shaping, left to right
//   DirectionFromText  that, but each paragraph's direction found from its text, the
//                      toolkit's default, which scans the whole line for a strong letter
//   WrapAnywhere       that, but lines wrapped at the box's edge at any character
//   NoCursorBlink      that, with the cursor shown steadily instead of blinking
// Counters: the paste with its repaint; the longest stall and the time spent in stalls,
// idle and at work.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "testing/NoDesktop.h"
#include "workbench/LogBox.h"
#include "workbench/LongLineEdit.h"
#include "workbench/bench/PingProbe.h"
#include "workbench/frmMain.h"

namespace {

constexpr qsizetype kLineBytes = 5'000'000;
constexpr int kSettleMs = 1000;
constexpr int kIdleMs = 2000;
constexpr int kWorkMs = 4000;
constexpr int kTickMs = 10;
constexpr qint64 kStallMs = 100;
// The user's steps, one every so often: keys, typing, scrolling.
constexpr int kStepMs = 400;

enum class Layout {
  kAsBuilt,
  kAsBuiltWide,
  kPlainText,
  kDirectionFromText,
  kWrapAnywhere,
  kNoCursorBlink
};

// The box under test, in the window in place of the tall box.
struct TallBox {
  QAbstractScrollArea* widget;
  std::function<void()> clear;
  std::function<void(const QString&)> paste;
};

TallBox PlaceTallBox(fpw::frmMain& window, Layout layout) {
  auto* built = window.findChild<fpw::LongLineEdit*>(QStringLiteral("txtLog_2"));
  if (layout == Layout::kAsBuilt || layout == Layout::kAsBuiltWide) {
    return {built, [built] { built->Clear(); },
            [built](const QString& text) { built->InsertPlainText(text); }};
  }
  auto* box = new fpw::LogBox(&window);
  box->setGeometry(built->geometry());
  box->setFont(built->font());
  built->hide();
  if (layout == Layout::kDirectionFromText) {
    QTextOption option = box->document()->defaultTextOption();
    option.setTextDirection(Qt::LayoutDirectionAuto);
    box->document()->setDefaultTextOption(option);
  }
  if (layout == Layout::kWrapAnywhere) {
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setWordWrapMode(QTextOption::WrapAnywhere);
  }
  return {box, [box] { box->clear(); }, [box](const QString& text) { box->insertPlainText(text); }};
}

struct Latency {
  qint64 longest_ms = 0;
  qint64 stalled_ms = 0;
};

// Runs the event loop for `duration_ms` and measures how late a 10 ms timer fires.
Latency MeasureEventLoop(int duration_ms) {
  Latency latency;
  QElapsedTimer clock;
  clock.start();
  qint64 last_ms = 0;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now_ms = clock.elapsed();
    const qint64 late_ms = now_ms - last_ms - kTickMs;
    last_ms = now_ms;
    latency.longest_ms = std::max(latency.longest_ms, late_ms);
    if (late_ms > kStallMs) latency.stalled_ms += late_ms;
  });
  tick.start(kTickMs);
  QEventLoop loop;
  QTimer::singleShot(duration_ms, &loop, &QEventLoop::quit);
  loop.exec();
  return latency;
}

void PressKey(QWidget* box, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = {}) {
  QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
  QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

void BM_LongLineInTallBox(benchmark::State& state, Layout layout) {
  QString line(kLineBytes, u'7');
  if (layout == Layout::kAsBuiltWide) {
    for (qsizetype i = 0; i < line.size(); i += 100) line[i] = QChar(0x4E00);
  }
  fpw::NoDesktop desktop;
  fpw::frmMain window(desktop);
  const TallBox tall = PlaceTallBox(window, layout);
  QAbstractScrollArea* box = tall.widget;
  const int flash_ms = QApplication::cursorFlashTime();
  if (layout == Layout::kNoCursorBlink) QApplication::setCursorFlashTime(0);
  window.show();
  window.activateWindow();
  box->setFocus();
  // The cursor blinks only in the active window, which a real X server makes it a little
  // later.
  QElapsedTimer activation;
  activation.start();
  while (!window.isActiveWindow() && activation.elapsed() < 2000) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  QApplication::processEvents();

  // On a real X server, the window manager's way of seeing a frozen window as well.
  std::unique_ptr<PingProbe> ping;
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    ping = std::make_unique<PingProbe>(static_cast<unsigned long>(window.winId()));
  }
  std::map<std::string, double> ping_ms;

  Latency idle;
  Latency work;
  qint64 paste_ms = 0;
  for (auto _ : state) {
    tall.clear();
    QApplication::processEvents();
    QElapsedTimer paste;
    paste.start();
    tall.paste(line);
    box->repaint();
    paste_ms = paste.elapsed();
    // The pasted text has arrived once the window answers again.
    MeasureEventLoop(kSettleMs);
    if (ping) ping_ms["ping_paste_ms"] = ping->Take();
    idle = MeasureEventLoop(kIdleMs);

    if (ping) ping_ms["ping_idle_ms"] = ping->Take();

    // The user's steps through the work, in turn: keys and typing, then scrolling.
    const std::vector<std::function<void()>> keys = {
        [box] { PressKey(box, Qt::Key_Home, Qt::ControlModifier); },
        [box] { PressKey(box, Qt::Key_Right); },
        [box] { PressKey(box, Qt::Key_7, Qt::NoModifier, QStringLiteral("7")); },
        [box] { PressKey(box, Qt::Key_Backspace); },
        [box] { PressKey(box, Qt::Key_End, Qt::ControlModifier); },
        [box] { PressKey(box, Qt::Key_Left); },
    };
    QScrollBar* bar = box->horizontalScrollBar();
    const std::vector<std::function<void()>> scrolls = {
        [bar] { bar->setValue(bar->maximum() / 2); },
        [bar] { bar->setValue(bar->value() + bar->pageStep()); },
        [bar] { bar->setValue(bar->value() + bar->singleStep()); },
        [bar] { bar->setValue(0); },
        [bar] { bar->setValue(bar->maximum()); },
    };
    Latency scrolling;
    for (const auto& [steps, latency, name] :
         {std::tuple{&keys, &work, "ping_typing_ms"},
          std::tuple{&scrolls, &scrolling, "ping_scroll_ms"}}) {
      std::size_t next = 0;
      QTimer user;
      QObject::connect(&user, &QTimer::timeout, [&] { (*steps)[next++ % steps->size()](); });
      user.start(kStepMs);
      const Latency measured = MeasureEventLoop(kWorkMs);
      latency->longest_ms = std::max(latency->longest_ms, measured.longest_ms);
      latency->stalled_ms += measured.stalled_ms;
      user.stop();
      if (ping) ping_ms[name] = ping->Take();
    }
    work.longest_ms = std::max(work.longest_ms, scrolling.longest_ms);
    work.stalled_ms += scrolling.stalled_ms;
  }
  for (const auto& [name, ms] : ping_ms) state.counters[name] = ms;
  QApplication::setCursorFlashTime(flash_ms);
  state.counters["paste_ms"] = static_cast<double>(paste_ms);
  state.counters["idle_longest_ms"] = static_cast<double>(idle.longest_ms);
  state.counters["idle_stalled_ms"] = static_cast<double>(idle.stalled_ms);
  state.counters["work_longest_ms"] = static_cast<double>(work.longest_ms);
  state.counters["work_stalled_ms"] = static_cast<double>(work.stalled_ms);
}

BENCHMARK_CAPTURE(BM_LongLineInTallBox, AsBuilt, Layout::kAsBuilt)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LongLineInTallBox, AsBuiltWide, Layout::kAsBuiltWide)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LongLineInTallBox, PlainText, Layout::kPlainText)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LongLineInTallBox, DirectionFromText, Layout::kDirectionFromText)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LongLineInTallBox, WrapAnywhere, Layout::kWrapAnywhere)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LongLineInTallBox, NoCursorBlink, Layout::kNoCursorBlink)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
