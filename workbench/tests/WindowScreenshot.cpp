// Saves a picture of the window in use, for the README: the default case calculated, a
// pattern turned, and a Rolling Send of five cycles on a fake desktop whose answers are
// pasted and decoded: right ones, one wrong in its last bit, and one for a case with no
// expected pattern, each line marked by its verdict.
//   WindowScreenshot docs/screenshot.png
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <string>

#include "core/model/ExpectedPattern.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"
#include "testing/FakePlatform.h"
#include "workbench/LongLineEdit.h"
#include "workbench/frmMain.h"

namespace {

// A standing clock, on which the five cases drawn hold one without an expected pattern.
std::uint64_t FixedTicks() { return 0x5EEDu; }

void Click(QWidget& window, const char* button) {
  QTest::mouseClick(window.findChild<QPushButton*>(button), Qt::LeftButton);
}

// The answers to the lines typed on the fake desktop, one per line: the expected pattern,
// with the last bit of the first one turned, and 00000000 where there is no pattern.
QString Answers(const fpw::testing::FakePlatform& desktop) {
  QString answers;
  std::string line;
  bool turned = false;
  for (const std::u16string& keys : desktop.Sequences()) {
    if (keys != u"{ENTER}") {
      line += keys == u"{+}" ? '+' : static_cast<char>(keys.front());
      continue;
    }
    const auto expected = fpw::ExpectedPattern(fpw::ParseCaseLine(line).value(),
                                               fpw::Reading::kWorkbench, fpw::Rounding::kNearEven);
    std::uint32_t answer = expected.value_or(0);
    if (expected && !turned) {
      answer ^= 1u;
      turned = true;
    }
    answers += QStringLiteral("%1\n").arg(answer, 8, 16, QChar(u'0')).toUpper();
    line.clear();
  }
  return answers;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  fpw::testing::FakePlatform desktop;
  fpw::frmMain window(desktop, FixedTicks);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;

  Click(window, "cmdSendKeysRolling");
  window.findChild<fpw::LongLineEdit*>("txtLog_2")->SetPlainText(Answers(desktop));
  Click(window, "cmdMatch");
  Click(window, "cmdCalculate");
  window.findChild<QLineEdit*>("txtTurn")->setText("40490FDB");
  Click(window, "cmdTurn");
  QTest::qWait(50);
  return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
