#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <string>

#include "app/WindowIconPixels.h"
#include "keys/X11Desktop.h"
#include "workbench/DesktopPlatform.h"
#include "workbench/frmMain.h"

namespace {

// The window and the typing both need an X server (XWayland will do); without one, Qt
// would abort. Another platform chosen on purpose, such as offscreen, is left alone.
bool NeedsX11Display() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  return platform.isEmpty() || platform.startsWith("xcb");
}

}  // namespace

int main(int argc, char* argv[]) {
  if (NeedsX11Display()) {
    if (const std::string problem = fpw::X11DisplayProblem(); !problem.empty()) {
      std::fprintf(stderr, "fpu-workbench needs an X11 or XWayland display: %s\n", problem.c_str());
      return 1;
    }
  }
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
