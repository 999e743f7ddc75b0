// Saves a picture of the window in use, for the README: the default case calculated,
// a pattern turned and three pasted result lines decoded.
//   WindowScreenshot docs/screenshot.png
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "testing/NoDesktop.h"
#include "workbench/frmMain.h"

namespace {

void Click(QWidget& window, const char* button) {
  QTest::mouseClick(window.findChild<QPushButton*>(button), Qt::LeftButton);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  fpw::NoDesktop desktop;
  fpw::frmMain window(desktop);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;

  Click(window, "cmdCalculate");
  window.findChild<QLineEdit*>("txtTurn")->setText("40490FDB");
  Click(window, "cmdTurn");
  window.findChild<QPlainTextEdit*>("txtLog_2")->setPlainText("3F800000\n41080000\n1C1E8000");
  Click(window, "cmdMatch");
  QTest::qWait(50);
  return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
