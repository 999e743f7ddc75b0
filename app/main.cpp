#include <QApplication>
#include <QIcon>

#include "workbench/DesktopPlatform.h"
#include "workbench/frmMain.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // Ties the window to its installed desktop entry, and gives it its icon also when run
  // from the build tree.
  QGuiApplication::setDesktopFileName(QStringLiteral("fpu-workbench"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/fpu-workbench-48.png")));

  fpw::DesktopPlatform platform;
  fpw::frmMain window(platform);
  window.show();
  return app.exec();
}
