// The floor of the start-up benchmark: a bare Qt program that shows one empty
// window of the given size (the configurator's main window: WIDTH HEIGHT).
#include <QApplication>
#include <QWidget>

#include <cstdlib>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const int width = argc > 2 ? std::atoi(argv[1]) : 640;
  const int height = argc > 2 ? std::atoi(argv[2]) : 480;
  QWidget window;
  window.setFixedSize(width, height);
  window.show();
  return QApplication::exec();
}
