// The yardstick of bench_car's CPU figures: a Qt window with nothing in it and
// a 20 Hz timer that does nothing, which is what any Qt program costs at rest.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  QWidget window;
  window.setWindowTitle("empty");
  window.resize(1024, 571);
  window.show();
  QTimer timer;
  timer.setInterval(50);
  timer.callOnTimeout([] {});
  timer.start();
  return app.exec();
}
