// The floor for any Qt Widgets program that shows text: one top-level window holding one
// line edit, built with the same compiler, flags and Qt as fpu-workbench, so that start-up
// figures can be set beside it. Drawing text starts fontconfig and the font database,
// which every window with text pays for; an empty window would leave that out.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Minimal Qt window");
  window.setFixedSize(804, 186);
  QLineEdit line(QStringLiteral("3F800000"), &window);
  line.move(8, 8);
  window.show();
  return app.exec();
}
