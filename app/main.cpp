#include <QApplication>

#include "workbench/DesktopPlatform.h"
#include "workbench/frmMain.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  fpw::DesktopPlatform platform;
  fpw::frmMain window(platform);
  window.show();
  return app.exec();
}
