// The floor for any Qt Widgets program: one empty top-level window, built with the same
// compiler, flags and Qt as fpu-workbench, so that start-up figures can be set beside it.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Minimal Qt window");
  window.setFixedSize(804, 186);
  window.show();
  return app.exec();
}
