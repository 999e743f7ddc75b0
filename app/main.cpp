#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "app/WindowIconPixels.h"
#include "workbench/DesktopPlatform.h"
#include "workbench/frmMain.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // Ties the window to its installed desktop entry, and gives it its icon also when run
  // from the build tree. The pixels are compiled in: no image file is read.
  QGuiApplication::setDesktopFileName(QStringLiteral("fpu-workbench"));
  const QImage icon(reinterpret_cast<const uchar*>(fpw::kWindowIconPixels), fpw::kWindowIconWidth,
                    fpw::kWindowIconHeight, QImage::Format_ARGB32);
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));

  fpw::DesktopPlatform platform;
  fpw::frmMain window(platform);
  window.show();
  return app.exec();
}
