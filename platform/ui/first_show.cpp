/*
 * Runs a callback once, at a widget's first Show event. A filter object parented to the widget
 * does this, then unhooks itself and is deleted.
 */
#include "platform/ui/first_show.h"

#include <QEvent>
#include <QWidget>

namespace platform::ui {
namespace {

class FirstShow : public QObject {
 public:
  FirstShow(QWidget* widget, std::function<void()> step) : QObject(widget), step_(std::move(step)) {
    widget->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched == parent() && step_) {
      watched->removeEventFilter(this);
      // The step is moved out and the member cleared before it runs, so a Show that arrives during
      // the step cannot run it again.
      const std::function<void()> step = std::move(step_);
      step_ = nullptr;
      deleteLater();
      step();
    }
    return false;
  }

 private:
  std::function<void()> step_;
};

}  // namespace

void AtFirstShow(QWidget* widget, std::function<void()> step) { new FirstShow(widget, std::move(step)); }

}  // namespace platform::ui
