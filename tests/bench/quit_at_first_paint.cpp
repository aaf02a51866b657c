// Linked into the start-up benchmark's programs only: once the first window
// has painted, prints its size and ends the process, so that a run times
// start-up alone: from process start to the first window shown.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

class QuitAtFirstPaint : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() != QEvent::Paint || done_) return false;
    const auto* widget = qobject_cast<const QWidget*>(target);
    if (widget == nullptr || !widget->isWindow()) return false;
    done_ = true;
    std::printf("first paint %dx%d\n", widget->width(), widget->height());
    std::fflush(stdout);
    // Once this paint is done; tearing the windows down is no part of start-up.
    QTimer::singleShot(0, [] { std::_Exit(0); });
    return false;
  }

 private:
  bool done_ = false;
};

void Install() {
  QCoreApplication* app = QCoreApplication::instance();
  app->installEventFilter(new QuitAtFirstPaint(app));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
